/*
 * Declares a projectile that acts on a timer rather than on contact, with its reach, fuse and
 * destroy effect open to reflection.
 */
#pragma once

#include "game/skills/ProjectileBase.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace Game {

class SmartParticle;

// Stays where it was dropped, grows in, waits, then blows up every enemy within reach.
class ProjectileBomb : public ProjectileBase {
public:
    static constexpr std::string_view ContentName = "ProjectileBomb";
    static constexpr float GrowSeconds = 0.6f;
    static constexpr float ExplosionVolume = 0.8f;
    static constexpr float MinExplosionPitch = 0.8f;
    static constexpr float MaxExplosionPitch = 1.2f;

    const Platform::Tween& ScaleTween() const { return _scaleTween; }

    void Reflect(Platform::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Platform::Routine ExplodeDelay();
    void Explode();

    float _explodeRadius = 2;
    // Counted from enabling, so the growth happens within it: with the defaults, 0.6 s of growing
    // leaves 2.4 s at full size.
    float _explodeDelay = 3;
    Platform::Ref<SmartParticle> _destroyParticle;
    // Held so that a later enable or the bomb's destruction can stop it.
    Platform::Tween _scaleTween;
};

} // namespace Game
