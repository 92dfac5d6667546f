#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/vec3.hpp>

namespace Platform {
class Animator;
class Fields;
class NavAgent;
} // namespace Platform

namespace Game {

// Chases the move target over the navigation mesh, renewing the destination every frame
// and standing for a moment whenever it has arrived.
class EnemyControlAI : public Platform::Behaviour {
public:
    float moveSpeed = 3;

private:
    // Here, in the padding after the speed, the two flags keep a horde's controllers at
    // 128 bytes instead of 160.
    bool _moveStarted = false;
    bool _chasing = false;

public:
    // Set to the hero when the enemy is created.
    Platform::Ref<Platform::Transform> MoveTarget;

    void Move();
    // Stops the chase and stands; once a chase was ever started, every call does so again.
    void Stop();
    // An instant move without a path, to the nearest point of the mesh.
    void SetPosition(const glm::vec3& position);

    Platform::NavAgent* Agent() const { return _agent.Get(); }
    bool IsChasing() const { return _chasing; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    // Seconds the enemy stands after it has arrived before it chases again.
    static constexpr double ArrivedStand = 0.5;

    Platform::Routine MoveRoutine();
    void Trigger(const char* parameter);

    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::NavAgent> _agent;
    Platform::RoutineHandle _moveRoutine;
};

} // namespace Game
