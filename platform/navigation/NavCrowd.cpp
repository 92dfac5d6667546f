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
    : _settings(settings), _farElapsed(std::clamp(settings.farInterval, 1, 16), 0.0f),
      _farCount(_farElapsed.size(), 0) {}

NavCrowd::~NavCrowd() {
    for (NavAgent* a : _agents) {
        a->_crowd = nullptr;
        a->_slot = -1;
    }
    dtFreeCrowd(_crowd);
}

void NavCrowd::Create(int capacity) {
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _capacity = 0;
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
    for (NavAgent* a : _agents) {
        a->_slot = -1;
    }
    _mesh = mesh;
    Create(std::max(_capacity, _settings.initialCapacity));
    for (NavAgent* a : _agents) {
        if (Place(*a, a->GetTransform()->Position()) && a->_hasDestination && !a->_isStopped) {
            a->_hasRequest = false;
            a->_holding = false;
            Enqueue(*a, true);
        }
    }
}

void NavCrowd::Add(NavAgent& agent) {
    agent._crowd = this;
    agent._slot = -1;
    _agents.push_back(&agent);
    if (_crowd != nullptr) {
        Place(agent, agent.GetTransform()->Position());
    }
    if (agent._hasDestination && !agent._isStopped) {
        Enqueue(agent, true);
    }
}

void NavCrowd::Remove(NavAgent& agent) {
    if (agent._slot >= 0 && _crowd != nullptr) {
        _crowd->removeAgent(agent._slot);
    }
    agent._slot = -1;
    agent._crowd = nullptr;
    auto it = std::find(_agents.begin(), _agents.end(), &agent);
    if (it != _agents.end()) {
        *it = _agents.back();
        _agents.pop_back();
    }
}

bool NavCrowd::Place(NavAgent& agent, const glm::vec3& position) {
    agent._slot = -1;
    if (_crowd == nullptr) {
        return false;
    }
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
    agent._slot = slot;
    agent._farGroup = -1;
    agent._writtenVersion = agent.GetTransform()->Version();
    return true;
}

void NavCrowd::Grow() {
    std::vector<CarriedAgent> carried;
    for (NavAgent* a : _agents) {
        if (a->_slot >= 0) {
            const dtCrowdAgent* s = _crowd->getAgent(a->_slot);
            CarriedAgent c{};
            c.agent = a;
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
            a->_slot = -1;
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
        c.agent->_slot = slot;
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
        if (agent->_crowd != this || agent->_slot < 0 || !agent->_hasDestination || agent->_isStopped) {
            continue;
        }
        Request(*agent);
        ++served;
    }
}

void NavCrowd::Request(NavAgent& agent) {
    const dtCrowdAgent* ag = _crowd->getAgent(agent._slot);
    agent._requested = agent._destination;
    if (agent._stoppingDistance > 0 &&
        glm::distance(V(ag->npos), agent._destination) <= agent._stoppingDistance) {
        _crowd->resetMoveTarget(agent._slot);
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
    _crowd->requestMoveTarget(agent._slot, ref, target);
    agent._hasRequest = true;
    agent._holding = false;
}

void NavCrowd::CheckArrival(NavAgent& agent) {
    if (!agent._hasRequest || agent._stoppingDistance <= 0) {
        return;
    }
    // Let go of the target early enough that braking ends at the stopping distance.
    const dtCrowdAgent* ag = _crowd->getAgent(agent._slot);
    float speed2 = dtVlenSqr(ag->vel);
    float braking = ag->params.maxAcceleration > 0 ? speed2 / (2 * ag->params.maxAcceleration) : 0.0f;
    if (RemainingDistance(agent) <= agent._stoppingDistance + braking) {
        _crowd->resetMoveTarget(agent._slot);
        agent._hasRequest = false;
        agent._holding = true;
    }
}

bool NavCrowd::Warp(NavAgent& agent, const glm::vec3& position) {
    Transform* t = agent.GetTransform();
    if (_crowd == nullptr) {
        return false;
    }
    glm::vec3 nearest;
    const float* e = _crowd->getQueryHalfExtents();
    if (_mesh->FindNearest(position, glm::vec3(e[0], e[1], e[2]), nearest) == 0) {
        return false;
    }
    if (agent._slot >= 0) {
        _crowd->removeAgent(agent._slot);
    }
    t->SetPosition(nearest);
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
    if (agent._slot >= 0 && _crowd != nullptr) {
        _crowd->resetMoveTarget(agent._slot);
    }
    agent._hasRequest = false;
    agent._holding = false;
}

void NavCrowd::ParametersChanged(NavAgent& agent) {
    if (agent._slot >= 0 && _crowd != nullptr) {
        dtCrowdAgentParams params = ParamsOf(agent);
        _crowd->updateAgentParameters(agent._slot, &params);
    }
}

float NavCrowd::RemainingDistance(const NavAgent& agent) const {
    if (!agent._hasDestination) {
        return 0;
    }
    if (agent._slot < 0 || _crowd == nullptr) {
        return glm::distance(agent.GetTransform()->Position(), agent._destination);
    }
    const dtCrowdAgent* ag = _crowd->getAgent(agent._slot);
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
    if (agent._slot < 0 || _crowd == nullptr || !agent._hasRequest) {
        return false;
    }
    int state = _crowd->getAgent(agent._slot)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::WriteBack(NavAgent& agent, float deltaTime) {
    const dtCrowdAgent* ag = _crowd->getAgent(agent._slot);
    Transform* t = agent.GetTransform();
    glm::vec3 pos = V(ag->npos);
    glm::vec3 vel = V(ag->vel);
    agent._velocity = vel;
    glm::vec3 flat(vel.x, 0, vel.z);
    glm::quat rotation = t->Rotation();
    bool turns = glm::dot(flat, flat) > 1e-4f;
    if (turns) {
        rotation =
            Rotation::RotateTowards(rotation, Rotation::LookRotation(flat), agent._angularSpeed * deltaTime);
    }
    // Standing agents keep their transform untouched, so nothing downstream sees them move.
    if (pos != t->Position() || turns) {
        t->SetPositionAndRotation(pos, rotation);
    }
    agent._writtenVersion = t->Version();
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

float NavCrowd::FocusDistance(const NavAgent& agent) const {
    const float* p = _crowd->getAgent(agent._slot)->npos;
    return std::hypot(p[0] - _focus.x, p[2] - _focus.z);
}

bool NavCrowd::MustStayNear(const NavAgent& agent) const {
    if (!_hasFocus || _farElapsed.size() < 2) {
        return true;
    }
    int state = _crowd->getAgent(agent._slot)->targetState;
    return state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::Step(int tier, float deltaTime) {
    // Detour moves only active agents; the flags are restored before anything can add an
    // agent, since Detour gives new agents the first inactive slot.
    bool any = false;
    for (NavAgent* a : _agents) {
        if (a->_slot < 0) {
            continue;
        }
        dtCrowdAgent* ag = _crowd->getEditableAgent(a->_slot);
        ag->active = a->_farGroup == tier;
        if (!ag->active) {
            continue;
        }
        any = true;
        // The shortcut a ray finds stays in the corridor, so looking for one every few moves
        // straightens paths as well as every move, at a fraction of the raycasts.
        ++a->_moves;
        bool turn = (static_cast<unsigned>(a->_slot) + a->_moves) % VisibilityInterval == 0;
        unsigned char& flags = ag->params.updateFlags;
        flags = turn ? flags | DT_CROWD_OPTIMIZE_VIS : flags & ~DT_CROWD_OPTIMIZE_VIS;
    }
    if (any || tier < 0) {
        _crowd->update(deltaTime, nullptr);
    }
    // Only agents that moved can have arrived: the others' corners are still last move's.
    for (NavAgent* a : _agents) {
        if (a->_slot >= 0 && a->_farGroup == tier) {
            WriteBack(*a, deltaTime);
            CheckArrival(*a);
        }
    }
}

void NavCrowd::Glide(NavAgent& agent, float sinceMove) {
    // A far agent in sight that waits for its turn slides on along its velocity, so it
    // looks smooth and collides where it is drawn.
    const dtCrowdAgent* ag = _crowd->getAgent(agent._slot);
    if (ag->vel[0] == 0 && ag->vel[2] == 0) {
        return;
    }
    Transform* t = agent.GetTransform();
    t->SetPosition(
        glm::vec3(ag->npos[0] + ag->vel[0] * sinceMove, ag->npos[1], ag->npos[2] + ag->vel[2] * sinceMove));
    agent._writtenVersion = t->Version();
}

void NavCrowd::ChooseRates(int turn) {
    // Joining the group that just moved owes the agent exactly the time until that group
    // moves again; the group is skipped when it is already well above the smallest, so
    // the groups stay even and so do frame times.
    int smallest = *std::min_element(_farCount.begin(), _farCount.end());
    int slack = 8 + FarAgentCount() / 32;
    float farEnough = _settings.farDistance + _settings.farHysteresis;
    for (NavAgent* a : _agents) {
        if (a->_slot < 0) {
            continue;
        }
        if (a->_farGroup < 0 || a->_farGroup == turn) {
            a->_focusDistance = FocusDistance(*a);
        }
        if (a->_farGroup < 0) {
            if (!MustStayNear(*a) && _farCount[turn] <= smallest + slack && a->_focusDistance > farEnough) {
                a->_farGroup = turn;
                ++_farCount[turn];
            }
        } else if (a->_farGroup == turn && (MustStayNear(*a) || a->_focusDistance < _settings.farDistance)) {
            a->_farGroup = -1;
            --_farCount[turn];
        }
    }
}

void NavCrowd::Update(float deltaTime) {
    if (_crowd == nullptr) {
        return;
    }
    // Counted afresh: agents leave a group when they are warped, removed or re-placed.
    std::fill(_farCount.begin(), _farCount.end(), 0);
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent& a = *_agents[i];
        if (a._slot >= 0 && a.GetTransform()->Version() != a._writtenVersion) {
            Warp(a, a.GetTransform()->Position());
        }
        if (a._slot >= 0 && a._farGroup >= 0) {
            ++_farCount[a._farGroup];
        }
    }
    ServeRequests();
    if (deltaTime <= 0) {
        return;
    }
    ++_frame;
    int turn = static_cast<int>(_frame % _farElapsed.size());
    for (float& elapsed : _farElapsed) {
        elapsed += deltaTime;
    }
    Step(-1, deltaTime);
    if (_farCount[turn] > 0) {
        Step(turn, _farElapsed[turn]);
    }
    _farElapsed[turn] = 0;
    for (NavAgent* a : _agents) {
        if (a->_slot < 0) {
            continue;
        }
        _crowd->getEditableAgent(a->_slot)->active = true;
        if (a->_farGroup >= 0 && a->_farGroup != turn) {
            if (a->_focusDistance < _settings.glideDistance) {
                Glide(*a, _farElapsed[a->_farGroup]);
            }
        }
    }
    ChooseRates(turn);
}

} // namespace Platform
