#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

namespace Platform {
class AnimationSet;
class Animator;
class Fields;
class ParticleSystem;
} // namespace Platform

namespace Game {

class TopDownMovement;

// Feeds the hero's speed to its model's animator and, on authored calls, swaps the
// model to a flying or a glider set while lifting it into a hover.
class CharacterAnimatorController : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "CharacterAnimatorController";
    static void Bind(Platform::MethodBinder<CharacterAnimatorController>& bind);
    static constexpr std::string_view SpeedKey = "Speed";
    // The model rises to RiseHeight, then bobs between it and HoverHeight for good.
    static constexpr glm::vec3 RiseHeight{0, 1, 0};
    static constexpr glm::vec3 HoverHeight{0, 0.6f, 0};
    static constexpr float RiseSeconds = 0.3f;
    static constexpr float HoverSeconds = 1;

    void Reflect(Platform::Fields& f) override;

    // The glider set outranks flying: once gliding, this does nothing.
    void SetFlyAnimator();
    void SetGliderAnimator();
    void DisableAnimator();
    void EnableAnimator();

    Platform::Animator* Animator() const { return _animator.Get(); }
    // The rise, then the hover that follows it: one handle for both, so a restart
    // kills whichever is playing and no hover outlives it.
    const Platform::Tween& MoveTween() const { return _moveTween; }

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateMovementState();
    bool GliderAnimatorEnabled() const;
    // False when there is no animator or no set to switch to.
    bool SwitchTo(const std::shared_ptr<Platform::AnimationSet>& set, std::string_view field);
    void Rise();
    void ShowAirParticle(bool shown);

    std::shared_ptr<Platform::AnimationSet> _flyAnimatorController;
    std::shared_ptr<Platform::AnimationSet> _flyGliderAnimatorController;
    Platform::Ref<Platform::ParticleSystem> _airParticle;
    Platform::Ref<TopDownMovement> _topDownMovement;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Tween _moveTween;
};

} // namespace Game
