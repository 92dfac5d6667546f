/*
 * Detaches a particle effect from its owner for a play and brings it back after a fixed delay.
 * Awake records the parent and local position that GoHome restores, so it has to run before the
 * first play. At most one delay routine is pending at a time.
 */
#include "game/enemies/SmartParticle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Wait.h"

namespace Game {

void SmartParticle::Awake() {
    _particle = GetComponent<Platform::ParticleSystem>();
    if (!_particle) {
        // The effect cannot play without its particles; give it some, as the type demands.
        LogWarning("its object has no ParticleSystem; adding one.");
        _particle = GetSceneObject()->AddComponent<Platform::ParticleSystem>();
    }
    _parent = GetTransform()->Parent();
    _hadParent = _parent.Get() != nullptr;
    _defaultLocalPos = GetTransform()->LocalPosition();
}

bool SmartParticle::IsAtHome() const {
    return GetTransform()->Parent() == _parent.Get();
}

void SmartParticle::PlayWithoutParent() {
    Platform::Transform* transform = GetTransform();
    // An earlier play still out: start this one from the owner's current pose.
    if (!IsAtHome() && _parent) {
        GoHome();
    }
    transform->SetParent(nullptr, true);
    if (Platform::ParticleSystem* particle = _particle.Get()) {
        particle->Play();
    }
    // Drops the delay of an earlier play, which would otherwise pull this one home before its own
    // ten seconds are up.
    StopAllRoutines();
    StartRoutine(ReturnDelay());
}

Platform::Routine SmartParticle::ReturnDelay() {
    co_await Platform::Wait::Seconds(ReturnSeconds);
    if (!_parent) {
        // _parent is empty both when the owner was destroyed and when there never was one; only
        // the first case destroys the effect.
        if (_hadParent) {
            Platform::SceneObject::Destroy(GetSceneObject());
        }
        co_return;
    }
    GoHome();
}

void SmartParticle::GoHome() {
    GetTransform()->SetParent(_parent.Get(), false);
    GetTransform()->SetLocalPosition(_defaultLocalPos);
}

} // namespace Game
