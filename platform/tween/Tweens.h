#pragma once

#include "platform/core/Object.h"
#include "platform/tween/GetSetDriver.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeDriver.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <type_traits>
#include <utility>

namespace Platform {

class Transform;

// Makes tweens on the running scene host's tween manager. Every tween plays with the
// default ease (OutQuad) unless given another, once, on scaled time, from the value
// the property holds when it first plays.
//
// Anything with a getter and a setter can be tweened in one line; give the object the
// setter writes to as target so the tween ends with it:
//   Tweens::To(image, [image] { return image->FillAmount(); },
//              [image](float v) { image->SetFillAmount(v); }, 1.0f, 0.3f);
class Tweens {
public:
    template <class G> using ValueOf = std::decay_t<std::invoke_result_t<G&>>;

    // A float, 2D/3D/4D vector, colour or quaternion (shortest path) by getter and setter.
    template <class G, class S> static Tween To(G getter, S setter, const ValueOf<G>& end, float duration) {
        using T = ValueOf<G>;
        return TweenManager::Get().Create<GetSetDriver<T, G, S>>(duration, std::move(getter),
                                                                 std::move(setter), end);
    }
    template <class G, class S>
    static Tween To(const Object* target, G getter, S setter, const ValueOf<G>& end, float duration) {
        return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
    }

    // Only the alpha of a colour reached by getter and setter.
    template <class G, class S> static Tween ToAlpha(G getter, S setter, float end, float duration) {
        static_assert(std::is_same_v<ValueOf<G>, Color>, "ToAlpha animates a Color");
        return TweenManager::Get().Create<AlphaDriver<G, S>>(duration, std::move(getter), std::move(setter),
                                                             end);
    }
    template <class G, class S>
    static Tween ToAlpha(const Object* target, G getter, S setter, float end, float duration) {
        return ToAlpha(std::move(getter), std::move(setter), end, duration).SetTarget(target);
    }

    // Transform tweens, bound to the transform.
    static Tween Move(Transform* transform, const glm::vec3& end, float duration, bool snapping = false);
    static Tween MoveLocal(Transform* transform, const glm::vec3& end, float duration, bool snapping = false);
    // To Euler angles in degrees. Shortest takes the short way to that orientation;
    // FullAngle turns through the whole difference of the angles, beyond 360 degrees
    // when asked (and then also works as a local Euler angle tween).
    static Tween Rotate(Transform* transform, const glm::vec3& endEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform* transform, const glm::vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* transform, const glm::quat& end, float duration);
    static Tween RotateLocal(Transform* transform, const glm::quat& end, float duration);
    static Tween Scale(Transform* transform, const glm::vec3& end, float duration);
    static Tween Scale(Transform* transform, float end, float duration);

    // Shakes the position around where it is when the shake begins, ending exactly
    // there. Shakes are eased linearly unless given another ease.
    static Tween ShakePosition(Transform* transform, const ShakeSettings& settings);
    static Tween ShakeLocalPosition(Transform* transform, const ShakeSettings& settings);
    static Tween ShakeLocalPosition(Transform* transform, float duration, float strength, int vibrato = 10,
                                    float randomness = 90, bool snapping = false, bool fadeOut = true,
                                    ShakeRandomness mode = ShakeRandomness::Full);

    // An empty sequence to build on.
    static Sequence CreateSequence();
    // Runs `callback` after `delay` seconds; a tween so that it can be killed or paused.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false,
                             const Object* owner = nullptr);
};

} // namespace Platform
