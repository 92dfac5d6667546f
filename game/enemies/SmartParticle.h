#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {
class ParticleSystem;
class Transform;
} // namespace Platform

namespace Game {

// A particle effect that lives under an owner which may vanish right after the effect
// starts. Playing it detaches it so it plays out in place; later it goes back home under
// its owner, or, when the owner was destroyed meanwhile, destroys itself.
class SmartParticle : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SmartParticle";
    // Seconds of play before a detached effect goes home: longer than any effect lasts.
    static constexpr float ReturnSeconds = 10;

    void PlayWithoutParent();

    Platform::ParticleSystem* Particle() const { return _particle.Get(); }
    // The owner it goes back to; null when it had none or the owner was destroyed.
    Platform::Transform* Home() const { return _parent.Get(); }
    bool IsAtHome() const;

protected:
    void Awake() override;

private:
    Platform::Routine ReturnDelay();
    void GoHome();

    Platform::Ref<Platform::ParticleSystem> _particle;
    Platform::Ref<Platform::Transform> _parent;
    glm::vec3 _defaultLocalPos{0};
    // An effect made at the top of the scene has no owner to lose, so it never destroys itself.
    bool _hadParent = false;
};

} // namespace Game
