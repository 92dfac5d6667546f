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
    if (_crowd != nullptr) {
        _crowd->Remove(*this);
    }
    // A pooled agent comes back without its old errand.
    _hasDestination = false;
    _hasRequest = false;
    _holding = false;
    _queued = false;
    _velocity = glm::vec3(0);
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (!std::isfinite(destination.x + destination.y + destination.z)) {
        return false;
    }
    _destination = destination;
    _hasDestination = true;
    if (_crowd == nullptr || NavMesh::Current() == nullptr) {
        return false;
    }
    _crowd->DestinationChanged(*this);
    return true;
}

bool NavAgent::IsOnNavMesh() const {
    return _crowd != nullptr && _crowd->IsPlaced(*this);
}

float NavAgent::RemainingDistance() const {
    if (_crowd == nullptr) {
        return _hasDestination ? glm::distance(GetTransform()->Position(), _destination) : 0.0f;
    }
    return _crowd->RemainingDistance(*this);
}

bool NavAgent::PathPending() const {
    return _crowd != nullptr && _crowd->PathPending(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (_crowd == nullptr || !std::isfinite(position.x + position.y + position.z)) {
        return false;
    }
    return _crowd->Warp(*this, position);
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _queued = false;
    if (_crowd != nullptr) {
        _crowd->Release(*this);
    }
}

void NavAgent::SetIsStopped(bool stopped) {
    if (stopped == _isStopped) {
        return;
    }
    _isStopped = stopped;
    if (_crowd == nullptr) {
        return;
    }
    if (stopped) {
        _crowd->Release(*this);
    } else if (_hasDestination) {
        _crowd->DestinationChanged(*this);
    }
}

void NavAgent::SetSpeed(float speed) {
    if (speed == _speed) {
        return;
    }
    _speed = speed;
    if (_crowd != nullptr) {
        _crowd->ParametersChanged(*this);
    }
}

} // namespace Platform
