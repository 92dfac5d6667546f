/*
 * Steers an enemy by running one endless routine against its navigation agent and animator. Move
 * releases the agent and starts the routine, which sends the agent after the target and switches
 * between the run and idle triggers. Stop ends the routine from outside and halts the agent. Awake
 * must come first, because the routine uses the agent without a null check.
 */
#include "game/enemies/EnemyControlAI.h"

#include "game/enemies/EnemyAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

namespace Game {

void EnemyControlAI::Reflect(Platform::Fields& f) {
    f("moveSpeed", moveSpeed);
    f("_animator", _animator);
}

void EnemyControlAI::Awake() {
    _agent = GetComponent<Platform::NavAgent>();
    if (!_agent) {
        // The chase cannot work without an agent; give it one, as the type demands.
        LogWarning("its object has no NavAgent; adding one.");
        _agent = GetSceneObject()->AddComponent<Platform::NavAgent>();
    }
}

void EnemyControlAI::Move() {
    if (Platform::NavAgent* agent = _agent.Get()) {
        agent->SetIsStopped(false);
    }
    _moveStarted = true;
    // The loop never ends by itself, so Stop needs this handle to reach it.
    _moveRoutine = StartRoutine(MoveRoutine());
}

void EnemyControlAI::Stop() {
    if (!_moveStarted) {
        return;
    }
    StopRoutine(_moveRoutine);
    // The routine is cut off while it waits and cannot clear this flag itself.
    _chasing = false;
    if (Platform::NavAgent* agent = _agent.Get()) {
        agent->SetIsStopped(true);
    }
    Trigger(EnemyAnimation::Idle);
}

void EnemyControlAI::SetPosition(const glm::vec3& position) {
    if (Platform::NavAgent* agent = _agent.Get()) {
        agent->Warp(position);
    }
}

Platform::Routine EnemyControlAI::MoveRoutine() {
    _chasing = true;
    Trigger(EnemyAnimation::Run);
    Platform::NavAgent* agent = _agent.Get();
    agent->SetSpeed(moveSpeed);
    while (true) {
        if (Platform::Transform* target = MoveTarget.Get()) {
            agent->SetDestination(target->Position());
        }
        // Waiting before the arrival test gives the agent a frame to take up the new destination,
        // and keeps the loop yielding when there is no target.
        co_await Platform::Wait::Frame();
        if (agent->RemainingDistance() <= agent->StoppingDistance()) {
            Trigger(EnemyAnimation::Idle);
            // The destination is not renewed during this stand, so a target that walks off gets
            // half a second's lead.
            co_await Platform::Wait::Seconds(ArrivedStand);
            Trigger(EnemyAnimation::Run);
        }
    }
}

void EnemyControlAI::Trigger(const char* parameter) {
    Platform::Animator* animator = _animator.Get();
    // Before the animator has its set it has no parameters to set.
    if (animator != nullptr && animator->IsAwoken()) {
        animator->SetTrigger(parameter);
    }
}

} // namespace Game
