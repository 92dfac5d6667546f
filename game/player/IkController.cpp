/*
 * Turns the current targets into inverse kinematics weights and positions on the animator, once
 * per OnAnimatorIk call. Start finds the animator on the same object, and a pass for a different
 * animator is ignored. Each pass handles the head, then both hands, then both feet. The targets
 * are read afresh each time, so setting or clearing one takes effect on the next pass.
 */
#include "game/player/IkController.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

namespace {
// Only the position is driven, so the hand keeps the rotation its animation gives it. Without a
// target the weight must go back to 0, or the hand would stay at the last point set.
void PlaceHand(Platform::Animator& animator, Platform::IkGoal goal, const Platform::Transform* target) {
    if (target != nullptr) {
        animator.SetIkPositionWeight(goal, 1);
        animator.SetIkPosition(goal, target->Position());
    } else {
        animator.SetIkPositionWeight(goal, 0);
    }
}

void PinFoot(Platform::Animator& animator, Platform::IkGoal goal, const Platform::Transform* target) {
    const float weight = target != nullptr ? 1.0f : 0.0f;
    animator.SetIkPositionWeight(goal, weight);
    animator.SetIkRotationWeight(goal, weight);
    if (target != nullptr) {
        animator.SetIkPosition(goal, target->Position());
        animator.SetIkRotation(goal, target->Rotation());
    }
}
} // namespace

void IkController::Reflect(Platform::Fields& f) {
    f("_leftLegGlaider", _leftLegGlaider);
    f("_rightLegGlaider", _rightLegGlaider);
    f("_ikTranslateSpeed", _ikTranslateSpeed);
}

void IkController::Bind(Platform::MethodBinder<IkController>& bind) {
    bind("EnableGlaiderIk", &IkController::EnableGlaiderIk);
}

void IkController::Start() {
    _animator = GetComponent<Platform::Animator>();
    if (!_animator) {
        LogError("has no Animator beside it; the hero's head and hands will not aim.");
    }
}

void IkController::EnableGlaiderIk() {
    _glaiderEnabled = true;
    // The flag is already set here, so a missing leg target costs only its own foot: the other one
    // is still pinned.
    if (!_leftLegGlaider || !_rightLegGlaider) {
        LogWarning("_leftLegGlaider or _rightLegGlaider is not set; that foot stays free on the glider.");
    }
}

void IkController::OnAnimatorIk(Platform::Animator& animator) {
    // Only the animator found beside it is aimed, as the hero's model has one.
    if (_animator.Get() != &animator) {
        return;
    }
    PlaceHead(animator);
    PlaceHand(animator, Platform::IkGoal::RightHand, RightHand.Get());
    PlaceHand(animator, Platform::IkGoal::LeftHand, LeftHand.Get());
    PlaceFeet(animator);
}

void IkController::PlaceHead(Platform::Animator& animator) {
    // At the default speed of 2 and a frame of 0.02 s the step is 0.04, so the weight takes 25
    // frames, half a second, to go from 0 to 1.
    const float step = _ikTranslateSpeed * Platform::Time::DeltaTime();
    if (const Platform::Transform* target = LookTarget.Get()) {
        // Not clamped: the weight may pass 1 by a step (the animator clamps what it uses).
        if (_headIk < 1) {
            _headIk += step;
        }
        animator.SetLookAtWeight(_headIk);
        animator.SetLookAtPosition(target->Position());
    } else {
        // The animator gets 0 at once, but the stored weight runs down step by step. A target set
        // again soon therefore resumes from what is left: 0.2 s after clearing a full weight, at
        // speed 2, that is about 0.6.
        if (_headIk > 0) {
            _headIk -= step;
        }
        animator.SetLookAtWeight(0);
    }
}

void IkController::PlaceFeet(Platform::Animator& animator) {
    if (_glaiderEnabled) {
        PinFoot(animator, Platform::IkGoal::LeftFoot, _leftLegGlaider.Get());
        PinFoot(animator, Platform::IkGoal::RightFoot, _rightLegGlaider.Get());
    } else {
        PinFoot(animator, Platform::IkGoal::LeftFoot, nullptr);
        PinFoot(animator, Platform::IkGoal::RightFoot, nullptr);
    }
}

} // namespace Game
