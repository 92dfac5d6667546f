#include "platform/navigation/NavCrowd.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numeric>

namespace Platform {

namespace {

glm::vec3 V(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.Radius(), 0.01f);
    p.height = std::max(a.Height(), 0.01f);
    p.maxAcceleration = std::max(a.Acceleration(), 0.0f);
    p.maxSpeed = std::max(a.Speed(), 0.0f);
    // Detour takes the first 32 agents its grid finds in this range and keeps the nearest
    // of those, not of all; a range whose square holds more than 32 agents of a packed
    // horde misses touching neighbours, and the horde collapses into its target.
    p.collisionQueryRange = p.radius * 2.5f;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.ObstacleAvoidance()) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// What an agent takes from one crowd into the next when the crowd grows.
// (dtCrowdAgent itself owns its corridor memory and cannot be copied.)
struct CarriedAgent {
    NavAgent* agent;
    float npos[3], vel[3], dvel[3], targetPos[3];
    dtCrowdAgentParams params;
    unsigned char targetState;
    dtPolyRef targetRef;
    float targetReplanTime;
    std::vector<dtPolyRef> path;
};

} // namespace

NavCrowd::NavCrowd(const Settings& settings)
    : _settings(settings), _sightGroups(std::clamp(settings.farInterval, 1, 16)) {
    int hidden = std::clamp(settings.hiddenInterval, 1, 32);
    bool hiddenRate = _sightGroups > 1 && hidden > _sightGroups;
    _farElapsed.assign(_sightGroups + (hiddenRate ? hidden : 0), 0.0f);
    _farCount.assign(_farElapsed.size(), 0);
}

NavCrowd::Member& NavCrowd::MemberOf(const NavAgent& agent) {
    return _members[agent._member];
}
const NavCrowd::Member& NavCrowd::MemberOf(const NavAgent& agent) const {
    return _members[agent._member];
}

NavCrowd::~NavCrowd() {
    for (Member& m : _members) {
        m.agent->_crowd = nullptr;
        m.agent->_member = -1;
    }
    dtFreeCrowd(_crowd);
}

void NavCrowd::Create(int capacity) {
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _capacity = 0;
    _farAsleep = false;
    if (_mesh == nullptr) {
        return;
    }
    _crowd = dtAllocCrowd();
    _crowd->init(capacity, _settings.maxAgentRadius, _mesh->Detour());
    // Few samples: thousands of agents share one frame, and separation does most of the work.
    dtObstacleAvoidanceParams low = *_crowd->getObstacleAvoidanceParams(0);
    low.velBias = 0.5f;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    _crowd->setObstacleAvoidanceParams(0, &low);
    _capacity = capacity;
}

void NavCrowd::SetMesh(NavMesh* mesh) {
    for (Member& m : _members) {
        m.slot = -1;
    }
    _mesh = mesh;
    Create(std::max(_capacity, _settings.initialCapacity));
    for (Member& m : _members) {
        NavAgent& a = *m.agent;
        if (Place(a, m.transform->Position()) && a._hasDestination && !a._isStopped) {
            a._hasRequest = false;
            a._holding = false;
            Enqueue(a, true);
        }
    }
}

void NavCrowd::Add(NavAgent& agent) {
    if (agent._crowd == this) {
        return;
    }
    agent._crowd = this;
    agent._member = static_cast<int>(_members.size());
    Member m;
    m.agent = &agent;
    m.transform = agent.GetTransform();
    _members.push_back(m);
    if (_crowd != nullptr) {
        Place(agent, m.transform->Position());
    }
    if (agent._hasDestination && !agent._isStopped) {
        Enqueue(agent, true);
    }
}

void NavCrowd::Remove(NavAgent& agent) {
    if (agent._member < 0 || agent._crowd != this) {
        return;
    }
    Member& m = MemberOf(agent);
    if (m.slot >= 0 && _crowd != nullptr) {
        _crowd->removeAgent(m.slot);
    }
    size_t index = static_cast<size_t>(agent._member);
    if (index + 1 != _members.size()) {
        _members[index] = _members.back();
        _members[index].agent->_member = static_cast<int>(index);
    }
    _members.pop_back();
    agent._member = -1;
    agent._crowd = nullptr;
}

bool NavCrowd::Place(NavAgent& agent, const glm::vec3& position) {
    Member& m = MemberOf(agent);
    m.slot = -1;
    if (_crowd == nullptr) {
        return false;
    }
    SetFarAwake(true);
    dtCrowdAgentParams params = ParamsOf(agent);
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
        if (!agent._warnedOffMesh) {
            agent._warnedOffMesh = true;
            Log::Warning("Navigation agent '" + agent.Name() +
                         "' is not on the navigation mesh; it stays where it is.");
        }
        return false;
    }
    m.slot = slot;
    m.farGroup = -1;
    m.writtenVersion = m.transform->Version();
    return true;
}

void NavCrowd::Grow() {
    std::vector<CarriedAgent> carried;
    for (Member& m : _members) {
        if (m.slot >= 0) {
            const dtCrowdAgent* s = _crowd->getAgent(m.slot);
            CarriedAgent c{};
            c.agent = m.agent;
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
            m.slot = -1;
        }
    }
    // Half as much room again rather than twice: Detour walks every slot of its pool several
    // times an update, so idle slots cost time too.
    int capacity = std::max(_capacity + 1, _capacity + _capacity / 2);
    Create(capacity);
    for (CarriedAgent& c : carried) {
        int slot = _crowd->addAgent(c.npos, &c.params);
        if (slot < 0) {
            continue;
        }
        MemberOf(*c.agent).slot = slot;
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

void NavCrowd::Enqueue(NavAgent& agent, bool urgent) {
    if (agent._queued) {
        return;
    }
    agent._queued = true;
    if (urgent) {
        _queue.push_front(agent.Handle());
    } else {
        _queue.push_back(agent.Handle());
    }
}

void NavCrowd::DestinationChanged(NavAgent& agent) {
    if (agent._queued || agent._isStopped) {
        return;
    }
    glm::vec3 position = agent.GetTransform()->Position();
    float toDestination = glm::distance(position, agent._destination);
    if (agent._holding) {
        if (toDestination <= agent._stoppingDistance + _settings.replanDistance) {
            return;
        }
    } else if (agent._hasRequest) {
        float threshold = std::max(_settings.replanDistance, _settings.replanFraction * toDestination);
        if (glm::distance(agent._destination, agent._requested) < threshold) {
            return;
        }
    }
    Enqueue(agent, !agent._hasRequest && !agent._holding);
}

void NavCrowd::ServeRequests() {
    int served = 0;
    while (!_queue.empty() && served < _settings.replanBudget) {
        auto* agent = dynamic_cast<NavAgent*>(Object::Resolve(_queue.front()));
        _queue.pop_front();
        if (agent == nullptr || !agent->_queued) {
            continue;
        }
        agent->_queued = false;
        if (agent->_crowd != this || !IsPlaced(*agent) || !agent->_hasDestination || agent->_isStopped) {
            continue;
        }
        Request(*agent);
        ++served;
    }
}

void NavCrowd::Request(NavAgent& agent) {
    int slot = MemberOf(agent).slot;
    const dtCrowdAgent* ag = _crowd->getAgent(slot);
    agent._requested = agent._destination;
    if (agent._stoppingDistance > 0 &&
        glm::distance(V(ag->npos), agent._destination) <= agent._stoppingDistance) {
        _crowd->resetMoveTarget(slot);
        agent._hasRequest = false;
        agent._holding = true;
        return;
    }
    glm::vec3 nearest;
    const float* e = _crowd->getQueryHalfExtents();
    dtPolyRef ref = _mesh->FindNearest(agent._destination, glm::vec3(e[0], e[1], e[2]) * 2.0f, nearest);
    if (ref == 0) {
        return; // off the mesh: keep going where it went
    }
    float target[3] = {nearest.x, nearest.y, nearest.z};
    _crowd->requestMoveTarget(slot, ref, target);
    agent._hasRequest = true;
    agent._holding = false;
}

void NavCrowd::CheckArrival(Member& m) {
    NavAgent& agent = *m.agent;
    if (!agent._hasRequest || agent._stoppingDistance <= 0) {
        return;
    }
    // Let go of the target early enough that braking ends at the stopping distance.
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    float speed2 = dtVlenSqr(ag->vel);
    float braking = ag->params.maxAcceleration > 0 ? speed2 / (2 * ag->params.maxAcceleration) : 0.0f;
    if (RemainingDistance(agent) <= agent._stoppingDistance + braking) {
        _crowd->resetMoveTarget(m.slot);
        agent._hasRequest = false;
        agent._holding = true;
    }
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
    if (m.slot >= 0) {
        _crowd->removeAgent(m.slot);
    }
    m.transform->SetPosition(nearest);
    if (!Place(agent, nearest)) {
        return false;
    }
    agent._velocity = glm::vec3(0);
    agent._hasRequest = false;
    agent._holding = false;
    if (agent._hasDestination && !agent._isStopped) {
        agent._queued = false;
        Enqueue(agent, true);
    }
    return true;
}

void NavCrowd::Release(NavAgent& agent) {
    if (IsPlaced(agent) && _crowd != nullptr) {
        _crowd->resetMoveTarget(MemberOf(agent).slot);
    }
    agent._hasRequest = false;
    agent._holding = false;
}

void NavCrowd::ParametersChanged(NavAgent& agent) {
    if (IsPlaced(agent) && _crowd != nullptr) {
        dtCrowdAgentParams params = ParamsOf(agent);
        _crowd->updateAgentParameters(MemberOf(agent).slot, &params);
    }
}

bool NavCrowd::IsPlaced(const NavAgent& agent) const {
    return agent._crowd == this && agent._member >= 0 && MemberOf(agent).slot >= 0;
}

float NavCrowd::RemainingDistance(const NavAgent& agent) const {
    if (!agent._hasDestination) {
        return 0;
    }
    if (!IsPlaced(agent) || _crowd == nullptr) {
        return glm::distance(agent.GetTransform()->Position(), agent._destination);
    }
    const dtCrowdAgent* ag = _crowd->getAgent(MemberOf(agent).slot);
    glm::vec3 pos = V(ag->npos);
    if (!agent._hasRequest || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return glm::distance(pos, agent._hasRequest ? V(ag->targetPos) : agent._destination);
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
    if (agent._queued) {
        return true;
    }
    if (!IsPlaced(agent) || _crowd == nullptr || !agent._hasRequest) {
        return false;
    }
    int state = _crowd->getAgent(MemberOf(agent).slot)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::WriteBack(Member& m, float deltaTime) {
    const dtCrowdAgent* ag = _crowd->getAgent(m.slot);
    Transform* t = m.transform;
    glm::vec3 pos = V(ag->npos);
    glm::vec3 vel = V(ag->vel);
    m.agent->_velocity = vel;
    glm::vec3 flat(vel.x, 0, vel.z);
    glm::quat rotation = t->Rotation();
    bool turns = glm::dot(flat, flat) > 1e-4f;
    if (turns) {
        rotation = Rotation::RotateTowards(rotation, Rotation::LookRotation(flat),
                                           m.agent->_angularSpeed * deltaTime);
    }
    // Standing agents keep their transform untouched, so nothing downstream sees them move.
    if (pos != t->Position() || turns) {
        t->SetPositionAndRotation(pos, rotation);
    }
    m.writtenVersion = t->Version();
}

void NavCrowd::SetFocus(const glm::vec3& focus) {
    _focus = focus;
    _hasFocus = true;
}

int NavCrowd::FarAgentCount() const {
    int far = 0;
    for (int count : _farCount) {
        far += count;
    }
    return far;
}

float NavCrowd::FocusDistance(const Member& m) const {
    const float* p = _crowd->getAgent(m.slot)->npos;
    return std::hypot(p[0] - _focus.x, p[2] - _focus.z);
}

bool NavCrowd::MustStayNear(const Member& m) const {
    if (!_hasFocus || _farElapsed.size() < 2) {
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
        if (m.slot >= 0 && m.farGroup >= 0) {
            SetActive(m, awake);
        }
    }
    _farAsleep = !awake;
}

void NavCrowd::SetGroupActive(int group, bool active) {
    for (Member& m : _members) {
        if (m.slot >= 0 && m.farGroup == group) {
            SetActive(m, active);
        }
    }
}

void NavCrowd::Step(int tier, float deltaTime) {
    // Detour moves only active agents: the near ones, or the far group whose turn it is.
    bool any = false;
    for (Member& m : _members) {
        if (m.slot < 0 || m.farGroup != tier) {
            continue;
        }
        any = true;
        // The shortcut a ray finds stays in the corridor, so looking for one every few moves
        // straightens paths as well as every move, at a fraction of the raycasts.
        ++m.moves;
        bool turn = (static_cast<unsigned>(m.slot) + m.moves) % VisibilityInterval == 0;
        unsigned char& flags = _crowd->getEditableAgent(m.slot)->params.updateFlags;
        flags = turn ? flags | DT_CROWD_OPTIMIZE_VIS : flags & ~DT_CROWD_OPTIMIZE_VIS;
    }
    if (any || tier < 0) {
        _crowd->update(deltaTime, nullptr);
    }
    // Only agents that moved can have arrived: the others' corners are still last move's.
    for (Member& m : _members) {
        if (m.slot >= 0 && m.farGroup == tier) {
            WriteBack(m, deltaTime);
            CheckArrival(m);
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

int NavCrowd::HiddenGroups() const {
    return static_cast<int>(_farElapsed.size()) - _sightGroups;
}

// 0: near, 1: far in sight, 2: far out of sight.
int NavCrowd::RateOf(const Member& m) const {
    return m.farGroup < 0 ? 0 : (m.farGroup < _sightGroups ? 1 : 2);
}

int NavCrowd::WantedRate(const Member& m) const {
    if (MustStayNear(m)) {
        return 0;
    }
    int rate = RateOf(m);
    // Moving out takes the band beyond each boundary; moving in, the boundary itself.
    float band = _settings.farHysteresis;
    float d = m.focusDistance;
    if (HiddenGroups() > 0 && d > _settings.glideDistance + (rate == 2 ? 0.0f : band)) {
        return 2;
    }
    return d > _settings.farDistance + (rate == 0 ? band : 0.0f) ? 1 : 0;
}

void NavCrowd::ChooseRates(int sightTurn, int hiddenTurn) {
    // Joining a group that just moved owes the agent exactly the time until that group
    // moves again; the group is skipped when it is already well above the smallest of its
    // rate, so the groups stay even and so do frame times.
    auto room = [this](int from, int to) {
        if (from >= to) {
            return 0;
        }
        auto first = _farCount.begin() + from, last = _farCount.begin() + to;
        return *std::min_element(first, last) + 8 + std::accumulate(first, last, 0) / 32;
    };
    int sightRoom = room(0, _sightGroups);
    int hiddenRoom = room(_sightGroups, static_cast<int>(_farCount.size()));
    for (Member& m : _members) {
        if (m.slot < 0 || (m.farGroup >= 0 && m.farGroup != sightTurn && m.farGroup != hiddenTurn)) {
            continue;
        }
        m.focusDistance = FocusDistance(m);
        int rate = WantedRate(m);
        if (rate == RateOf(m)) {
            continue;
        }
        int group = rate == 0 ? -1 : (rate == 1 ? sightTurn : hiddenTurn);
        if ((rate == 1 && _farCount[group] > sightRoom) || (rate == 2 && _farCount[group] > hiddenRoom)) {
            continue;
        }
        if (m.farGroup >= 0) {
            --_farCount[m.farGroup];
        }
        if (group >= 0) {
            ++_farCount[group];
        }
        m.farGroup = group;
        SetActive(m, group < 0 || !_farAsleep);
    }
}

void NavCrowd::StepFarTurns(std::initializer_list<int> turns) {
    // Only the near agents and the groups whose turn it is change; the other far groups sleep on.
    bool nearAsleep = false;
    for (int turn : turns) {
        if (turn < 0) {
            continue;
        }
        if (_farCount[turn] > 0) {
            if (!nearAsleep) {
                SetGroupActive(-1, false);
                nearAsleep = true;
            }
            SetGroupActive(turn, true);
            Step(turn, _farElapsed[turn]);
            SetGroupActive(turn, false);
        }
        _farElapsed[turn] = 0;
    }
    if (nearAsleep) {
        SetGroupActive(-1, true);
    }
}

void NavCrowd::Update(float deltaTime) {
    if (_crowd == nullptr) {
        return;
    }
    // Counted afresh: agents leave a group when they are warped, removed or re-placed.
    std::fill(_farCount.begin(), _farCount.end(), 0);
    for (Member& m : _members) {
        if (m.slot >= 0 && m.transform->Version() != m.writtenVersion) {
            Warp(*m.agent, m.transform->Position());
        }
        if (m.slot >= 0 && m.farGroup >= 0) {
            ++_farCount[m.farGroup];
        }
    }
    ServeRequests();
    if (deltaTime <= 0) {
        return;
    }
    ++_frame;
    int sightTurn = static_cast<int>(_frame % _sightGroups);
    int hiddenTurn = HiddenGroups() > 0 ? _sightGroups + static_cast<int>(_frame % HiddenGroups()) : -1;
    for (float& elapsed : _farElapsed) {
        elapsed += deltaTime;
    }
    SetFarAwake(false);
    Step(-1, deltaTime);
    StepFarTurns({sightTurn, hiddenTurn});
    for (Member& m : _members) {
        if (m.slot >= 0 && m.farGroup >= 0 && m.farGroup < _sightGroups && m.farGroup != sightTurn &&
            m.focusDistance < _settings.glideDistance) {
            Glide(m, _farElapsed[m.farGroup]);
        }
    }
    ChooseRates(sightTurn, hiddenTurn);
}

} // namespace Platform
