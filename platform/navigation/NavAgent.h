#pragma once

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavCrowdSeat.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {

// Walks its scene object over the navigation mesh towards a destination, steering
// around the other agents; it moves the transform and turns it to face where it
// goes. Moving the transform by hand is taken as a warp to that point.
class NavAgent : public Behaviour {
public:
    static constexpr std::string_view ContentName = "NavAgent";
    // Asks for a path; while a path exists, a destination that moved less than a small
    // distance (larger the farther away it is) keeps the current path. False without a mesh.
    bool SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    // Along the path to the destination; straight-line while a path is being found or
    // when standing within the stopping distance; 0 without a destination.
    float RemainingDistance() const;
    // Moves at once to the nearest mesh point, without a path; false when none is near.
    bool Warp(const glm::vec3& position);
    void ResetPath();

    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float Acceleration() const { return _acceleration; }
    float AngularSpeed() const { return _angularSpeed; }
    bool ObstacleAvoidance() const { return _obstacleAvoidance; }
    glm::vec3 Velocity() const;
    // On the mesh and part of the crowd.
    bool IsOnNavMesh() const;
    bool PathPending() const;

    // Where its crowd keeps the state of its errand; only the crowd changes it.
    const NavCrowdSeat& CrowdSeat() const { return _seat; }
    NavCrowdSeat& CrowdSeat() { return _seat; }

    void Reflect(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavCrowd* Crowd() const { return _seat.Crowd(); }

    float _speed = 3.5f;
    float _angularSpeed = 720;
    float _acceleration = 8;
    float _stoppingDistance = 0;
    float _radius = 0.5f;
    float _height = 2;
    bool _obstacleAvoidance = false;

    NavCrowdSeat _seat;
    glm::vec3 _destination{0};
    bool _hasDestination = false;
    bool _isStopped = false;
};

} // namespace Platform
