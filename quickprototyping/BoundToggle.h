#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"

namespace QuickPrototyping::UI {

// A toggle that always shows one setting of a service and changes it when clicked. The
// service keeps the setting and announces its changes, which bring the toggle into line,
// so a change made elsewhere shows at once and the toggle itself stores nothing.
//
// The host toggle flips itself on the same click; it must come before this component on
// the object, so that the service's answer is the last word on what the toggle shows.
class BoundToggle : public Platform::Behaviour, public Platform::PointerClickHandler {
public:
    ~BoundToggle() override = default;

    void OnPointerClick(const Platform::PointerEventData& data) override;
    // Shows the service's current value.
    void UpdateToggle();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The setting as the toggle's on state.
    virtual bool CurrentValue() const = 0;
    // Writes the opposite of the current setting.
    virtual void Invert() = 0;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;

private:
    Platform::Ref<Platform::Toggle> _toggle;
};

} // namespace QuickPrototyping::UI
