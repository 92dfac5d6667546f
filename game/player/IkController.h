#pragma once

#include "platform/animation/IAnimatorIk.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/reflect/MethodBinder.h"

#include <string_view>

namespace Platform {
class Fields;
} // namespace Platform

namespace Game {

// Points the hero's head and hands at what the skills aim at, and can pin the feet to
// the glider. It sits beside the model's animator, which calls it after each pose.
class IkController : public Platform::Behaviour, public Platform::IAnimatorIk {
public:
    static constexpr std::string_view ContentName = "IkController";
    static void Bind(Platform::MethodBinder<IkController>& bind);

    // Set and cleared by the skills; none lets the limb follow its animation.
    Platform::Ref<Platform::Transform> RightHand;
    Platform::Ref<Platform::Transform> LeftHand;
    Platform::Ref<Platform::Transform> LookTarget;

    void Reflect(Platform::Fields& f) override;

    // There is no way back: once on the glider the feet stay on it.
    void EnableGlaiderIk();
    // The head's weight: it grows toward a target at _ikTranslateSpeed per second and
    // decays the same way after one is cleared, while the head itself snaps back at once.
    float HeadIk() const { return _headIk; }

    void OnAnimatorIk(Platform::Animator& animator) override;

protected:
    void Start() override;

private:
    void PlaceHead(Platform::Animator& animator);
    void PlaceFeet(Platform::Animator& animator);

    Platform::Ref<Platform::Transform> _leftLegGlaider;
    Platform::Ref<Platform::Transform> _rightLegGlaider;
    float _ikTranslateSpeed = 2;
    Platform::Ref<Platform::Animator> _animator;
    bool _glaiderEnabled = false;
    float _headIk = 0;
};

} // namespace Game
