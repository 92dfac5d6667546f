/*
 * Builds ready-made tweens for a Transform by pairing a getter and a setter lambda, or a shake
 * driver, with a duration and handing them to the tween manager. The plain property tweens go
 * through To, which wraps the lambdas in a GetSetDriver and binds the transform as target; the
 * full-angle and shake variants call Create directly and therefore bind the target themselves. The
 * lambdas hold the bare transform pointer, so that binding is what ties a tween to the life of the
 * object it writes to.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

namespace Platform {

Tween Tweens::Move(Transform* t, const glm::vec3& end, float duration, bool snapping) {
    return To(
               t, [t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, end,
               duration)
        .SetSnapping(snapping);
}

Tween Tweens::MoveLocal(Transform* t, const glm::vec3& end, float duration, bool snapping) {
    return To(
               t, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); },
               end, duration)
        .SetSnapping(snapping);
}

Tween Tweens::Rotate(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    // The quaternion overload knows only the end orientation, so whole turns are lost here: an end
    // of 450 degrees about y arrives as 90.
    if (mode == RotateMode::Shortest) {
        return Rotate(t, Rotation::Euler(endEuler), duration);
    }
    // Wrapping the angles in EulerAngles gives the driver a type of its own instead of a plain
    // vector. Going from 0 to 720 degrees about y is then a difference of 720 and makes two turns.
    auto get = [t] { return EulerAngles{t->EulerAngles()}; };
    auto set = [t](const EulerAngles& e) { t->SetEulerAngles(e.degrees); };
    return TweenManager::Get()
        .Create<GetSetDriver<EulerAngles, decltype(get), decltype(set)>>(duration, get, set,
                                                                         EulerAngles{endEuler})
        .SetTarget(t);
}

Tween Tweens::RotateLocal(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Shortest) {
        return RotateLocal(t, Rotation::Euler(endEuler), duration);
    }
    auto get = [t] { return EulerAngles{t->LocalEulerAngles()}; };
    auto set = [t](const EulerAngles& e) { t->SetLocalEulerAngles(e.degrees); };
    return TweenManager::Get()
        .Create<GetSetDriver<EulerAngles, decltype(get), decltype(set)>>(duration, get, set,
                                                                         EulerAngles{endEuler})
        .SetTarget(t);
}

Tween Tweens::Rotate(Transform* t, const glm::quat& end, float duration) {
    return To(
        t, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, end, duration);
}

Tween Tweens::RotateLocal(Transform* t, const glm::quat& end, float duration) {
    return To(
        t, [t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, end,
        duration);
}

Tween Tweens::Scale(Transform* t, const glm::vec3& end, float duration) {
    return To(
        t, [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, end, duration);
}

Tween Tweens::Scale(Transform* t, float end, float duration) {
    // The one number goes to all three axes, so a start of (1, 2, 1) with an end of 3 finishes at
    // (3, 3, 3).
    return Scale(t, glm::vec3(end), duration);
}

Tween Tweens::ShakePosition(Transform* t, const ShakeSettings& settings) {
    // The duration goes to the manager for timing, and again inside the settings for the driver.
    // The flag is false for the world position and true for the local one.
    return TweenManager::Get()
        .Create<ShakeDriver>(settings.duration, t, false, settings)
        .SetTarget(t)
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakeLocalPosition(Transform* t, const ShakeSettings& settings) {
    return TweenManager::Get()
        .Create<ShakeDriver>(settings.duration, t, true, settings)
        .SetTarget(t)
        .SetEase(Ease::Linear);
}

Tween Tweens::ShakeLocalPosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut, ShakeRandomness mode) {
    ShakeSettings s;
    s.duration = duration;
    s.strength = glm::vec3(strength);
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.snapping = snapping;
    s.fadeOut = fadeOut;
    s.mode = mode;
    return ShakeLocalPosition(t, s);
}

Sequence Tweens::CreateSequence() {
    return TweenManager::Get().CreateSequence();
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaledTime,
                          const Object* owner) {
    // With a duration of zero the delay is the whole wait, and the callback runs as the tween's
    // completion. No target is set; the owner is attached to the callback alone.
    return TweenManager::Get()
        .Create<NullTweenDriver>(0.0f)
        .SetDelay(delay)
        .SetUpdate(unscaledTime)
        .OnComplete(std::move(callback), owner);
}

} // namespace Platform
