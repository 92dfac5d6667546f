/*
 * Keeps an agent's settings and its wishes, meaning destination and stop flag, and leaves the
 * movement to a NavCrowd. Enabling joins the current world's crowd and disabling leaves it; in
 * between, setters store the new value here before telling the crowd, which reads it back from the
 * agent. Outside a crowd the queries fall back to simple answers.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/core/SceneObject.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/reflect/Fields.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

void NavAgent::Reflect(Fields& f) {
    f("speed", _speed);
    f("angularSpeed", _angularSpeed);
    f("acceleration", _acceleration);
    f("stoppingDistance", _stoppingDistance);
    f("radius", _radius);
    f("height", _height);
    f("obstacleAvoidance", _obstacleAvoidance);
}

void NavAgent::OnEnable() {
    if (auto* world = NavigationWorld::Current()) {
        world->Crowd().Add(*this);
    }
}

void NavAgent::OnDisable() {
    // A pooled agent comes back without its old errand: the rest of it goes with the
    // crowd's record.
    if (NavCrowd* crowd = Crowd()) {
        crowd->Remove(*this);
    }
    _hasDestination = false;
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    // A NaN or infinity in one component makes the sum non-finite, so one test covers all three.
    if (!std::isfinite(destination.x + destination.y + destination.z)) {
        return false;
    }
    _destination = destination;
    _hasDestination = true;
    // The destination is already stored, so it survives a false result and is queued when the
    // agent joins a crowd.
    if (Crowd() == nullptr || NavMesh::Current() == nullptr) {
        return false;
    }
    Crowd()->DestinationChanged(*this);
    return true;
}

bool NavAgent::IsOnNavMesh() const {
    return Crowd() != nullptr && Crowd()->IsPlaced(*this);
}

float NavAgent::RemainingDistance() const {
    if (Crowd() == nullptr) {
        return _hasDestination ? glm::distance(GetTransform()->Position(), _destination) : 0.0f;
    }
    return Crowd()->RemainingDistance(*this);
}

glm::vec3 NavAgent::Velocity() const {
    return Crowd() != nullptr ? Crowd()->Velocity(*this) : glm::vec3(0);
}

bool NavAgent::PathPending() const {
    return Crowd() != nullptr && Crowd()->PathPending(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (Crowd() == nullptr || !std::isfinite(position.x + position.y + position.z)) {
        return false;
    }
    return Crowd()->Warp(*this, position);
}

void NavAgent::ResetPath() {
    // Unlike SetIsStopped, this forgets the destination, so nothing resumes later.
    _hasDestination = false;
    if (NavCrowd* crowd = Crowd()) {
        crowd->ResetPath(*this);
    }
}

void NavAgent::SetIsStopped(bool stopped) {
    if (stopped == _isStopped) {
        return;
    }
    // Must be set before the crowd is told, since DestinationChanged ignores a stopped agent.
    _isStopped = stopped;
    if (Crowd() == nullptr) {
        return;
    }
    if (stopped) {
        // Drops the crowd's move target but keeps the destination here, ready for resuming.
        Crowd()->Release(*this);
    } else if (_hasDestination) {
        Crowd()->DestinationChanged(*this);
    }
}

void NavAgent::SetSpeed(float speed) {
    if (speed == _speed) {
        return;
    }
    _speed = speed;
    if (Crowd() != nullptr) {
        // The crowd works from its own copy of the parameters, so a new speed has to be pushed to
        // it.
        Crowd()->ParametersChanged(*this);
    }
}

} // namespace Platform
