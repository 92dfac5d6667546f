#include "platform/navigation/NavCrowd.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/jobs/JobSystem.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {

// Detour divides by the collision range, which grows with the radius, so content that
// authors a radius or height of 0 still gives every agent this much body.
constexpr float MinAgentSize = 0.01f;
// Detour takes the first 32 agents its grid finds in this range and keeps the nearest
// of those, not of all; a range whose square holds more than 32 agents of a packed
// horde misses touching neighbours, and the horde collapses into its target.
constexpr float CollisionRangeRadii = 2.5f;
// How far ahead a ray looks for a shortcut: 15 m for the usual agent, past the obstacles
// of a room, while the raycasts of a whole horde stay short.
constexpr float PathOptimizationRadii = 30;
// Pushes neighbours apart hard enough that a horde pressing on one target keeps its
// agents from overlapping.
constexpr float SeparationWeight = 2;
// The crowd's only avoidance setting, the few-samples one Create sets up.
constexpr unsigned char AvoidanceSetting = 0;
// Detour's default filter: every polygon of the mesh is walkable at the same cost.
constexpr unsigned char QueryFilter = 0;

// Few samples: thousands of agents share one frame, and separation does most of the work.
// The samples are centred halfway to the desired velocity, so slowing down and keeping
// on are both within reach; 5 directions on 2 rings, refined once.
constexpr float AvoidanceVelocityBias = 0.5f;
constexpr unsigned char AvoidanceDivisions = 5;
constexpr unsigned char AvoidanceRings = 2;
constexpr unsigned char AvoidanceDepth = 1;

// The crowd grows by one in this many of its slots: half as much room again rather than
// twice, since Detour walks every slot of its pool several times an update, so idle
// slots cost time too.
constexpr int GrowthShare = 2;
// A destination is looked for in this many times the box an agent is found in: targets
// (a point behind a wall, a hero in the air) lie farther off the mesh than the agents
// that walk it.
constexpr float DestinationReach = 2;
// The shortcut a ray finds stays in the corridor, so looking for one every few moves
// straightens paths as well as every move, at a fraction of the raycasts.
constexpr unsigned VisibilityInterval = 4;
// Agents this many radii beyond a boundary are neighbours of those across it: the
// collision range and a few frames' walk.
constexpr float PassiveReachRadii = 4;
// Squared speed (1 cm/s) below which an agent keeps facing where it faced: the direction
// of a velocity that small is noise, and a standing agent would spin on the spot.
constexpr float TurningSpeed2 = 1e-4f;

glm::vec3 V(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.Radius(), MinAgentSize);
    p.height = std::max(a.Height(), MinAgentSize);
    p.maxAcceleration = std::max(a.Acceleration(), 0.0f);
    p.maxSpeed = std::max(a.Speed(), 0.0f);
    p.collisionQueryRange = p.radius * CollisionRangeRadii;
    p.pathOptimizationRange = p.radius * PathOptimizationRadii;
    p.separationWeight = SeparationWeight;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.ObstacleAvoidance()) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = AvoidanceSetting;
    p.queryFilterType = QueryFilter;
    return p;
}

NavFarScheduler::Settings SchedulerSettings(const NavCrowd::Settings& s) {
    return {s.farDistance, s.farHysteresis, s.farInterval, s.glideDistance, s.hiddenInterval};
}

// What an agent takes from one crowd into the next when the crowd grows.
// (dtCrowdAgent itself owns its corridor memory and cannot be copied.)
struct CarriedAgent {
    NavCrowdMember* member;
    float npos[3], vel[3], dvel[3], targetPos[3];
    dtCrowdAgentParams params;
    unsigned char targetState;
    dtPolyRef targetRef;
    float targetReplanTime;
    std::vector<dtPolyRef> path;
};

} // namespace

NavCrowd::NavCrowd(const Settings& settings)
    : _settings(settings), _scheduler(SchedulerSettings(settings)), _budget(settings.nearBudget) {}

NavCrowd::Member& NavCrowd::MemberOf(const NavAgent& agent) {
    return _members[agent.CrowdSeat().Record()];
}
const NavCrowd::Member& NavCrowd::MemberOf(const NavAgent& agent) const {
    return _members[agent.CrowdSeat().Record()];
}

NavCrowd::~NavCrowd() {
    for (Member& m : _members) {
        NavCrowdSeat& seat = m.agent->CrowdSeat();
        seat._crowd = nullptr;
        seat._record = NavCrowdSeat::NoRecord;
    }
    dtFreeCrowd(_crowd);
}

void NavCrowd::Create(int capacity) {
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _capacity = 0;
    _farAsleep = false;
    _solverReady = false;
    if (_mesh == nullptr) {
        return;
    }
    _crowd = dtAllocCrowd();
    _crowd->init(capacity, _settings.maxAgentRadius, _mesh->Detour());
    dtObstacleAvoidanceParams low = *_crowd->getObstacleAvoidanceParams(AvoidanceSetting);
    low.velBias = AvoidanceVelocityBias;
    low.adaptiveDivs = AvoidanceDivisions;
    low.adaptiveRings = AvoidanceRings;
    low.adaptiveDepth = AvoidanceDepth;
    _crowd->setObstacleAvoidanceParams(AvoidanceSetting, &low);
    _capacity = capacity;
    _solverReady = _solver.Init(*_crowd, _settings.maxAgentRadius, *_mesh->Detour());
    if (!_solverReady) {
        Log::Error("The navigation crowd could not set up its side-by-side update (out of memory); it moves "
                   "its agents on one thread.");
    }
}

void NavCrowd::SetMesh(NavMesh* mesh) {
    for (Member& m : _members) {
        m.slot = Member::NotPlaced;
    }
    _mesh = mesh;
    Create(std::max(_capacity, _settings.initialCapacity));
    for (Member& m : _members) {
        NavAgent& a = *m.agent;
        if (Place(m, m.transform->Position()) && a.HasDestination() && !a.IsStopped()) {
            m.hasRequest = false;
            m.holding = false;
            Enqueue(m, true);
        }
    }
}

void NavCrowd::Add(NavAgent& agent) {
    NavCrowdSeat& seat = agent.CrowdSeat();
    if (seat._crowd == this) {
        return;
    }
    seat._crowd = this;
    seat._record = static_cast<int>(_members.size());
    Member& m = _members.emplace_back();
    m.agent = &agent;
    m.transform = agent.GetTransform();
    if (_crowd != nullptr) {
        Place(m, m.transform->Position());
    }
    if (agent.HasDestination() && !agent.IsStopped()) {
        Enqueue(m, true);
    }
}

void NavCrowd::Remove(NavAgent& agent) {
    NavCrowdSeat& seat = agent.CrowdSeat();
    if (seat._record == NavCrowdSeat::NoRecord || seat._crowd != this) {
        return;
    }
    Member& m = MemberOf(agent);
    if (m.IsPlaced() && _crowd != nullptr) {
        _crowd->removeAgent(m.slot);
    }
    size_t index = static_cast<size_t>(seat._record);
    if (index + 1 != _members.size()) {
        _members[index] = _members.back();
        _members[index].agent->CrowdSeat()._record = static_cast<int>(index);
    }
    _members.pop_back();
    seat._record = NavCrowdSeat::NoRecord;
    seat._crowd = nullptr;
}

bool NavCrowd::Place(Member& m, const glm::vec3& position) {
    m.slot = Member::NotPlaced;
    if (_crowd == nullptr) {
        return false;
    }
    SetFarAwake(true);
    dtCrowdAgentParams params = ParamsOf(*m.agent);
    float p[3] = {position.x, position.y, position.z};
    int slot = _crowd->addAgent(p, &params);
    if (slot < 0) {
        Grow();
        slot = _crowd->addAgent(p, &params);
    }
    if (slot < 0 || _crowd->getAgent(slot)->state == DT_CROWDAGENT_STATE_INVALID) {
        if (slot >= 0) {
            _crowd->removeAgent(slot);
        }
        NavCrowdSeat& seat = m.agent->CrowdSeat();
        if (!seat._warnedOffMesh) {
            seat._warnedOffMesh = true;
            Log::Warning("Navigation agent '" + m.agent->Name() +
                         "' is not on the navigation mesh; it stays where it is.");
        }
        return false;
    }
    m.slot = slot;
    m.farGroup = NavFarScheduler::NearGroup;
    m.writtenVersion = m.transform->Version();
    return true;
}

void NavCrowd::Grow() {
    std::vector<CarriedAgent> carried;
    for (Member& m : _members) {
        if (m.IsPlaced()) {
            const dtCrowdAgent* s = _crowd->getAgent(m.slot);
            CarriedAgent c{};
            c.member = &m;
            dtVcopy(c.npos, s->npos);
            dtVcopy(c.vel, s->vel);
            dtVcopy(c.dvel, s->dvel);
            dtVcopy(c.targetPos, s->targetPos);
            c.params = s->params;
            c.targetState = s->targetState;
            c.targetRef = s->targetRef;
            c.targetReplanTime = s->targetReplanTime;
            c.path.assign(s->corridor.getPath(), s->corridor.getPath() + s->corridor.getPathCount());
            carried.push_back(std::move(c));
            m.slot = Member::NotPlaced;
        }
    }
    int capacity = std::max(_capacity + 1, _capacity + _capacity / GrowthShare);
    Create(capacity);
    for (CarriedAgent& c : carried) {
        int slot = _crowd->addAgent(c.npos, &c.params);
        if (slot < 0) {
            continue;
        }
        c.member->slot = slot;
        dtCrowdAgent* ag = _crowd->getEditableAgent(slot);
        dtVcopy(ag->vel, c.vel);
        dtVcopy(ag->dvel, c.dvel);
        if (c.targetState == DT_CROWDAGENT_TARGET_VALID && !c.path.empty() &&
            ag->corridor.getFirstPoly() == c.path[0]) {
            ag->corridor.setCorridor(c.targetPos, c.path.data(), static_cast<int>(c.path.size()));
            ag->targetRef = c.targetRef;
            dtVcopy(ag->targetPos, c.targetPos);
            ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            ag->targetReplanTime = c.targetReplanTime;
        } else if (c.targetState != DT_CROWDAGENT_TARGET_NONE && c.targetRef != 0) {
            _crowd->requestMoveTarget(slot, c.targetRef, c.targetPos);
        }
    }
    Log::Info("Navigation crowd grew to " + std::to_string(capacity) + " agents.");
}

void NavCrowd::Enqueue(Member& m, bool urgent) {
    if (m.queued) {
        return;
    }
    m.queued = true;
    _queue.Push(m.agent->Handle(), urgent);
}

void NavCrowd::DestinationChanged(NavAgent& agent) {
    Member& m = MemberOf(agent);
    if (m.queued || agent.IsStopped()) {
        return;
    }
    glm::vec3 position = agent.GetTransform()->Position();
    float toDestination = glm::distance(position, agent.Destination());
    if (m.holding) {
        if (toDestination <= agent.StoppingDistance() + _settings.replanDistance) {
            return;
        }
    } else if (m.hasRequest) {
        float threshold = std::max(_settings.replanDistance, _settings.replanFraction * toDestination);
        if (glm::distance(agent.Destination(), m.requested) < threshold) {
            return;
        }
    }
    Enqueue(m, !m.hasRequest && !m.holding);
}

void NavCrowd::ServeRequests() {
    _queue.Serve(_settings.replanBudget, [this](ObjectHandle handle) { return Serve(handle); });
}

bool NavCrowd::Serve(ObjectHandle handle) {
    auto* agent = dynamic_cast<NavAgent*>(Object::Resolve(handle));
    if (agent == nullptr || agent->CrowdSeat().Crowd() != this) {
        return false;
    }
    Member& m = MemberOf(*agent);
    if (!m.queued) {
        return false;
    }
    m.queued = false;
    if (!m.IsPlaced() || !agent->HasDestination() || agent->IsStopped()) {
        return false;
    }
    Request(m);
    return true;
}

void NavCrowd::Hold(Member& m) {
    _crowd->resetMoveTarget(m.slot);
    m.hasRequest = false;
    m.holding = true;
}

void NavCrowd::Request(Member& m) {
    const NavAgent& agent = *m.agent;
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    m.requested = agent.Destination();
    if (agent.StoppingDistance() > 0 &&
        glm::distance(V(ag->npos), agent.Destination()) <= agent.StoppingDistance()) {
        Hold(m);
        return;
    }
    glm::vec3 nearest;
    const float* e = _crowd->getQueryHalfExtents();
    dtPolyRef ref =
        _mesh->FindNearest(agent.Destination(), glm::vec3(e[0], e[1], e[2]) * DestinationReach, nearest);
    if (ref == 0) {
        return; // off the mesh: keep going where it went
    }
    float target[3] = {nearest.x, nearest.y, nearest.z};
    _crowd->requestMoveTarget(m.slot, ref, target);
    m.hasRequest = true;
    m.holding = false;
}

bool NavCrowd::Arrived(const Member& m) const {
    if (!m.hasRequest) {
        return false;
    }
    float stopping = m.agent->StoppingDistance();
    if (stopping <= 0) {
        return false;
    }
    // Let go of the target early enough that braking ends at the stopping distance.
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    float speed2 = dtVlenSqr(ag->vel);
    float braking = ag->params.maxAcceleration > 0 ? speed2 / (2 * ag->params.maxAcceleration) : 0.0f;
    return RemainingDistance(*m.agent) <= stopping + braking;
}

bool NavCrowd::Warp(NavAgent& agent, const glm::vec3& position) {
    if (_crowd == nullptr) {
        return false;
    }
    glm::vec3 nearest;
    const float* e = _crowd->getQueryHalfExtents();
    if (_mesh->FindNearest(position, glm::vec3(e[0], e[1], e[2]), nearest) == 0) {
        return false;
    }
    Member& m = MemberOf(agent);
    if (m.IsPlaced()) {
        _crowd->removeAgent(m.slot);
    }
    m.transform->SetPosition(nearest);
    if (!Place(m, nearest)) {
        return false;
    }
    m.velocity = glm::vec3(0);
    m.hasRequest = false;
    m.holding = false;
    if (agent.HasDestination() && !agent.IsStopped()) {
        m.queued = false;
        Enqueue(m, true);
    }
    return true;
}

void NavCrowd::Release(NavAgent& agent) {
    Member& m = MemberOf(agent);
    if (m.IsPlaced() && _crowd != nullptr) {
        _crowd->resetMoveTarget(m.slot);
    }
    m.hasRequest = false;
    m.holding = false;
}

void NavCrowd::ResetPath(NavAgent& agent) {
    MemberOf(agent).queued = false;
    Release(agent);
}

void NavCrowd::ParametersChanged(NavAgent& agent) {
    if (IsPlaced(agent) && _crowd != nullptr) {
        dtCrowdAgentParams params = ParamsOf(agent);
        _crowd->updateAgentParameters(MemberOf(agent).slot, &params);
    }
}

bool NavCrowd::IsPlaced(const NavAgent& agent) const {
    const NavCrowdSeat& seat = agent.CrowdSeat();
    return seat.Crowd() == this && seat.Record() != NavCrowdSeat::NoRecord && MemberOf(agent).IsPlaced();
}

NavRate NavCrowd::RateOf(const NavAgent& agent) const {
    return IsPlaced(agent) ? _scheduler.RateOf(MemberOf(agent).farGroup) : NavRate::Near;
}

glm::vec3 NavCrowd::Velocity(const NavAgent& agent) const {
    return MemberOf(agent).velocity;
}

float NavCrowd::RemainingDistance(const NavAgent& agent) const {
    if (!agent.HasDestination()) {
        return 0;
    }
    if (!IsPlaced(agent) || _crowd == nullptr) {
        return glm::distance(agent.GetTransform()->Position(), agent.Destination());
    }
    const Member& m = MemberOf(agent);
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    glm::vec3 pos = V(ag->npos);
    if (!m.hasRequest || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return glm::distance(pos, m.hasRequest ? V(ag->targetPos) : agent.Destination());
    }
    float d = 0;
    glm::vec3 last = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c = V(&ag->cornerVerts[i * 3]);
        d += glm::distance(last, c);
        last = c;
    }
    if (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        d += glm::distance(last, V(ag->targetPos));
    }
    return d;
}

bool NavCrowd::PathPending(const NavAgent& agent) const {
    const Member& m = MemberOf(agent);
    if (m.queued) {
        return true;
    }
    if (!IsPlaced(agent) || _crowd == nullptr || !m.hasRequest) {
        return false;
    }
    int state = _crowd->getAgent(m.slot)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::ReadMove(Member& m, Moved& out) const {
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    out.position = V(ag->npos);
    m.velocity = V(ag->vel);
    glm::vec3 flat(m.velocity.x, 0, m.velocity.z);
    out.turns = glm::dot(flat, flat) > TurningSpeed2;
    if (out.turns) {
        out.look = Rotation::LookRotation(flat);
    }
    out.arrived = Arrived(m);
}

void NavCrowd::WriteBack(Member& m, const Moved& moved, float deltaTime) {
    Transform* t = m.transform;
    glm::quat rotation = t->Rotation();
    if (moved.turns) {
        rotation = Rotation::RotateTowards(rotation, moved.look, m.agent->AngularSpeed() * deltaTime);
    }
    // Standing agents keep their transform untouched, so nothing downstream sees them move.
    if (moved.position != t->Position() || moved.turns) {
        t->SetPositionAndRotation(moved.position, rotation);
    }
    m.writtenVersion = t->Version();
}

void NavCrowd::SetFocus(const glm::vec3& focus) {
    _focus = focus;
    _hasFocus = true;
}

float NavCrowd::FocusDistance(const Member& m) const {
    const float* p = _crowd->getAgent(m.slot)->npos;
    return std::hypot(p[0] - _focus.x, p[2] - _focus.z);
}

bool NavCrowd::MustStayNear(const Member& m) const {
    if (!_hasFocus || !_scheduler.Enabled()) {
        return true;
    }
    int state = _crowd->getAgent(m.slot)->targetState;
    return state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::SetActive(Member& m, bool active) {
    _crowd->getEditableAgent(m.slot)->active = active;
}

void NavCrowd::SetFarAwake(bool awake) {
    if (_farAsleep != awake) {
        return;
    }
    for (Member& m : _members) {
        if (m.IsPlaced() && m.farGroup != NavFarScheduler::NearGroup) {
            SetActive(m, awake);
        }
    }
    _farAsleep = !awake;
}

void NavCrowd::SetActive(const std::vector<int>& records, bool active) {
    for (int record : records) {
        SetActive(_members[record], active);
    }
}

void NavCrowd::SetPassive(const std::vector<int>& slots, bool passive) {
    // Detour keeps agents that are not walking in its neighbour grid, so others steer
    // and collide around them, but moves nothing of theirs. They were asleep before.
    for (int slot : slots) {
        dtCrowdAgent* ag = _crowd->getEditableAgent(slot);
        if (passive && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            ag->active = true;
            ag->state = DT_CROWDAGENT_STATE_INVALID;
        } else if (!passive && ag->active && ag->state == DT_CROWDAGENT_STATE_INVALID) {
            ag->active = false;
            ag->state = DT_CROWDAGENT_STATE_WALKING;
        }
    }
}

int NavCrowd::FramesPerTurn(int group) const {
    switch (_scheduler.RateOf(group)) {
    case NavRate::FarInSight:
        return _scheduler.SightGroups();
    case NavRate::FarHidden:
        return _scheduler.HiddenGroups();
    case NavRate::Near:
        break;
    }
    return 1;
}

void NavCrowd::Sort() {
    // Neighbours a step's agents may touch: the far groups in sight take turns in one
    // ring, and every boundary has agents of both rates side by side. Out of sight,
    // nobody sees agents pass through each other, and the ring there is the largest.
    float reach = _settings.maxAgentRadius * PassiveReachRadii;
    float seenByNear = _scheduler.NearLeave() + reach;
    float nearSeenInSight = _scheduler.NearJoin() - reach;
    float hiddenSeenInSight = _settings.glideDistance + _settings.farHysteresis + reach;
    _roster.Clear();
    NavCrowdRoster::Step& nearStep = _roster.steps[0];
    NavCrowdRoster::Step& sight = _roster.steps[1];
    NavCrowdRoster::Step& hidden = _roster.steps[2];
    nearStep.group = NavFarScheduler::NearGroup;
    sight.group = _scheduler.SightTurn();
    hidden.group = _scheduler.HiddenTurn();
    for (size_t i = 0; i < _members.size(); ++i) {
        const Member& m = _members[i];
        if (!m.IsPlaced()) {
            continue;
        }
        int record = static_cast<int>(i);
        switch (_scheduler.RateOf(m.farGroup)) {
        case NavRate::Near:
            nearStep.movers.push_back(record);
            if (m.focusDistance >= nearSeenInSight) {
                sight.passive.push_back(m.slot);
            }
            break;
        case NavRate::FarInSight:
            if (m.focusDistance <= seenByNear) {
                nearStep.passive.push_back(m.slot);
            }
            if (m.farGroup == sight.group) {
                sight.movers.push_back(record);
            } else {
                sight.passive.push_back(m.slot);
            }
            if (_scheduler.GlidesBetweenTurns(m.farGroup, m.focusDistance)) {
                _roster.gliders.push_back(record);
            }
            break;
        case NavRate::FarHidden:
            if (m.focusDistance <= seenByNear) {
                nearStep.passive.push_back(m.slot);
            }
            if (m.focusDistance <= hiddenSeenInSight) {
                sight.passive.push_back(m.slot);
            }
            if (m.farGroup == hidden.group) {
                hidden.movers.push_back(record);
            }
            break;
        }
    }
}

void NavCrowd::Step(const NavCrowdRoster::Step& step, float deltaTime) {
    // Detour moves only active agents: the near ones, or the far group whose turn it is.
    bool nearStep = step.group == NavFarScheduler::NearGroup;
    _turnSlots.clear();
    for (int record : step.movers) {
        Member& m = _members[record];
        if (!nearStep) {
            _turnSlots.push_back(m.slot);
        }
        ++m.moves;
        bool look = (static_cast<unsigned>(m.slot) + m.moves) % VisibilityInterval == 0;
        unsigned char& flags = _crowd->getEditableAgent(m.slot)->params.updateFlags;
        flags = look ? flags | DT_CROWD_OPTIMIZE_VIS : flags & ~DT_CROWD_OPTIMIZE_VIS;
    }
    if (!step.movers.empty() || nearStep) {
        SetPassive(step.passive, true);
        if (_solverReady) {
            _solver.Update(deltaTime);
        } else {
            _crowd->update(deltaTime, nullptr);
        }
        SetPassive(step.passive, false);
    }
    _overlapPass.Run(*_crowd, *_mesh->Query(), _turnSlots,
                     NavOverlapPass::PassesFor(FramesPerTurn(step.group)));
    // Only agents that moved can have arrived: the others' corners are still last move's.
    _moved.resize(step.movers.size());
    JobSystem::Run(step.movers.size(), MoveGrain, [this, &step](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            ReadMove(_members[step.movers[i]], _moved[i]);
        }
    });
    for (size_t i = 0; i < step.movers.size(); ++i) {
        Member& m = _members[step.movers[i]];
        WriteBack(m, _moved[i], deltaTime);
        if (_moved[i].arrived) {
            Hold(m);
        }
    }
}

void NavCrowd::Glide(Member& m, float sinceMove) {
    // A far agent in sight that waits for its turn slides on along its velocity, so it
    // looks smooth and collides where it is drawn.
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    if (ag->vel[0] == 0 && ag->vel[2] == 0) {
        return;
    }
    m.transform->SetPosition(
        glm::vec3(ag->npos[0] + ag->vel[0] * sinceMove, ag->npos[1], ag->npos[2] + ag->vel[2] * sinceMove));
    m.writtenVersion = m.transform->Version();
}

bool NavCrowd::JustMoved(const Member& m) const {
    return m.IsPlaced() && (m.farGroup == NavFarScheduler::NearGroup || _scheduler.IsTurn(m.farGroup));
}

void NavCrowd::LimitNear() {
    // Far agents count at their distance as of their last move: a few frames old, which
    // moves the radius by a few centimetres.
    bool budget = _budget.Enabled() && _hasFocus && _scheduler.Enabled();
    _budget.Begin(_settings.farDistance + _settings.farHysteresis);
    for (Member& m : _members) {
        if (JustMoved(m)) {
            m.focusDistance = FocusDistance(m);
        }
        if (budget && m.IsPlaced()) {
            _budget.Count(m.focusDistance);
        }
    }
    NavNearBudget::Bounds bounds = _budget.Measure();
    _scheduler.LimitNear(bounds.join, bounds.leave);
}

void NavCrowd::ChooseRates() {
    // Only agents that just moved change rate: the near ones and this frame's turns.
    _scheduler.MeasureRoom();
    LimitNear();
    for (Member& m : _members) {
        if (!JustMoved(m)) {
            continue;
        }
        NavRate current = _scheduler.RateOf(m.farGroup);
        NavRate wanted = MustStayNear(m) ? NavRate::Near : _scheduler.WantedRate(current, m.focusDistance);
        if (wanted != current && _scheduler.Join(m.farGroup, wanted)) {
            SetActive(m, m.farGroup == NavFarScheduler::NearGroup || !_farAsleep);
        }
    }
}

void NavCrowd::StepFarTurns() {
    // Only the near agents and the groups whose turn it is change; the other far groups sleep on.
    const std::vector<int>& near = _roster.steps[0].movers;
    bool nearAsleep = false;
    for (size_t s = 1; s < NavCrowdRoster::Steps; ++s) {
        const NavCrowdRoster::Step& step = _roster.steps[s];
        if (step.group == NavFarScheduler::NoTurn) {
            continue;
        }
        if (!step.movers.empty()) {
            if (!nearAsleep) {
                SetActive(near, false);
                nearAsleep = true;
            }
            SetActive(step.movers, true);
            Step(step, _scheduler.Elapsed(step.group));
            SetActive(step.movers, false);
        }
        _scheduler.TurnTaken(step.group);
    }
    if (nearAsleep) {
        SetActive(near, true);
    }
}

void NavCrowd::Update(float deltaTime) {
    if (_crowd == nullptr) {
        return;
    }
    _scheduler.ClearCounts();
    for (Member& m : _members) {
        if (m.IsPlaced() && m.transform->Version() != m.writtenVersion) {
            Warp(*m.agent, m.transform->Position());
        }
        if (m.IsPlaced() && m.farGroup != NavFarScheduler::NearGroup) {
            _scheduler.Count(m.farGroup);
        }
    }
    ServeRequests();
    if (deltaTime <= 0) {
        return;
    }
    _scheduler.NextFrame(deltaTime);
    SetFarAwake(false);
    Sort();
    Step(_roster.steps[0], deltaTime);
    StepFarTurns();
    for (int record : _roster.gliders) {
        Member& m = _members[record];
        Glide(m, _scheduler.Elapsed(m.farGroup));
    }
    ChooseRates();
}

} // namespace Platform
