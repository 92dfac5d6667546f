/*
 * Animates the hero: each frame it hands the movement's speed to the animator, and on request it
 * swaps the animation set to the fly or the glider look. Both requests go through SwitchTo, and
 * only when that succeeds does Rise lift the model while the air particles are shown or hidden.
 * The rise and the hover after it share _moveTween, so a new request can end whichever one is
 * running.
 */
#include "game/player/CharacterAnimatorController.h"

#include "game/player/TopDownMovement.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <glm/geometric.hpp>
#include <string>

namespace Game {

void CharacterAnimatorController::Reflect(Platform::Fields& f) {
    f("_flyAnimatorController", _flyAnimatorController);
    f("_flyGliderAnimatorController", _flyGliderAnimatorController);
    f("_airParticle", _airParticle);
}

void CharacterAnimatorController::Bind(Platform::MethodBinder<CharacterAnimatorController>& bind) {
    bind("SetFlyAnimator", &CharacterAnimatorController::SetFlyAnimator);
    bind("SetGliderAnimator", &CharacterAnimatorController::SetGliderAnimator);
    bind("DisableAnimator", &CharacterAnimatorController::DisableAnimator);
    bind("EnableAnimator", &CharacterAnimatorController::EnableAnimator);
}

// Both components are looked up once and kept. If either is missing, the per-frame update does
// nothing, but the set switches need only the animator.
void CharacterAnimatorController::Awake() {
    _topDownMovement = GetComponent<TopDownMovement>();
    if (!_topDownMovement) {
        LogError("its object has no TopDownMovement; the hero's animation ignores its speed.");
    }
    _animator = GetComponentInChildren<Platform::Animator>(true);
    if (!_animator) {
        LogError("has no Animator on it or below it; the hero will not animate.");
    }
}

void CharacterAnimatorController::Update() {
    UpdateMovementState();
}

void CharacterAnimatorController::UpdateMovementState() {
    Platform::Animator* animator = _animator.Get();
    const TopDownMovement* movement = _topDownMovement.Get();
    if (animator != nullptr && movement != nullptr) {
        // Only the length is passed on, so the animation knows how fast the hero moves but not
        // where: components of 0.6 and 0.8 give 1, and standing still gives 0.
        animator->SetFloat(std::string(SpeedKey), glm::length(movement->MoveDirection()));
    }
}

// The null check on the set matters: without it, an animator with no set would equal an unset
// glider field and count as gliding.
bool CharacterAnimatorController::GliderAnimatorEnabled() const {
    const Platform::Animator* animator = _animator.Get();
    return animator != nullptr && _flyGliderAnimatorController != nullptr &&
           animator->GetAnimationSet() == _flyGliderAnimatorController;
}

// The glider outranks flying: once its set is on the animator, this request changes neither the
// set, the motion nor the particles. SetGliderAnimator has no such check and replaces the fly set.
void CharacterAnimatorController::SetFlyAnimator() {
    if (GliderAnimatorEnabled()) {
        return;
    }
    if (!SwitchTo(_flyAnimatorController, "_flyAnimatorController")) {
        return;
    }
    Rise();
    ShowAirParticle(true);
}

void CharacterAnimatorController::SetGliderAnimator() {
    if (!SwitchTo(_flyGliderAnimatorController, "_flyGliderAnimatorController")) {
        return;
    }
    Rise();
    ShowAirParticle(false);
}

// Returns whether the animator now carries the set, which is also true when it already did, so a
// repeated request still replays the rise. The field name serves only the error message.
bool CharacterAnimatorController::SwitchTo(const std::shared_ptr<Platform::AnimationSet>& set,
                                           std::string_view field) {
    Platform::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        LogWarning("has no Animator to switch; the hero keeps its look.");
        return false;
    }
    if (set == nullptr) {
        LogError(std::string(field) + " is not set; the hero keeps its animation set.");
        return false;
    }
    if (animator->GetAnimationSet() != set) {
        animator->SetAnimationSet(set);
    }
    return true;
}

void CharacterAnimatorController::Rise() {
    // Killing the rise before it completes also drops the hover it would have started.
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_moveTween, false);
    // Used without a null check because both callers get here only after SwitchTo returned true,
    // which proves that the animator exists.
    Platform::Transform* model = _animator->GetTransform();
    _moveTween = Platform::Tweens::MoveLocal(model, RiseHeight, RiseSeconds)
                     .OnComplete(
                         [this, model] {
                             // Stored in the same field as the finished rise, so the next Rise can
                             // find the hover and stop it. A loop count of -1 repeats without end,
                             // and yoyo plays every second pass backwards, which makes the model
                             // bob.
                             _moveTween = Platform::Tweens::MoveLocal(model, HoverHeight, HoverSeconds)
                                              .SetEase(Platform::Ease::Linear)
                                              .SetLoops(-1, Platform::LoopType::Yoyo);
                         },
                         this);
}

// The particle system is optional; without one the look changes silently.
void CharacterAnimatorController::ShowAirParticle(bool shown) {
    if (Platform::ParticleSystem* particle = _airParticle.Get()) {
        particle->GetSceneObject()->SetActive(shown);
    }
}

// Stops only the animator component. The tween in _moveTween is not touched, so a model that is
// rising or hovering keeps moving.
void CharacterAnimatorController::DisableAnimator() {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
}

void CharacterAnimatorController::EnableAnimator() {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
}

} // namespace Game
