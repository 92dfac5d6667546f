#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/ui/RectTransform.h"

#include <string_view>

namespace QuickPrototyping::UI {

// A small reusable animation of its own interface rectangle, played by triggers and
// widgets. Its object must be an interface object (carry a RectTransform).
class UIAnimation : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "UIAnimation";
    static void Bind(Platform::MethodBinder<UIAnimation>& bind);
    ~UIAnimation() override = default;

    virtual void Play() = 0;
    virtual void TogglePause() = 0;
    // Leaves the animated property where it is.
    virtual void Stop() = 0;
    // Takes the animated property to its end value.
    virtual void Complete() = 0;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    Platform::RectTransform* TargetRectTransform() const { return _targetRectTransform.Get(); }

private:
    Platform::Ref<Platform::RectTransform> _targetRectTransform;
};

} // namespace QuickPrototyping::UI
