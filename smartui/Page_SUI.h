#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include "smartui/ElementStatus_SUI.h"
#include "smartui/PageStatus_SUI.h"

#include <string_view>
#include <vector>

namespace Platform {
class CanvasGroup;
}

namespace SmartUI {

class BaseElement_SUI;

// A screen or panel whose animated elements show and hide together. The page's object
// is active from the moment it starts showing until it has finished hiding; it takes
// input only while fully shown.
//
// A page has no work on creation: it initializes on its first StartShowing or
// StartHiding, taking its status from its own object's active flag.
class Page_SUI : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "Page_SUI";
    static void Bind(Platform::MethodBinder<Page_SUI>& bind);
    ~Page_SUI() override = default;

    virtual void StartShowing();
    virtual void StartHiding();

    PageStatus_SUI Status() const { return _status; }

    // Raised for any page once it has finished showing (Shown) or hiding (Hidden), so
    // a run's record can follow the screens without knowing them.
    static Platform::Event<Page_SUI&, PageStatus_SUI>& OnStatusReached();

protected:
    // Called at the very end of showing and of hiding.
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    void Initialize();
    void StopAction();
    Platform::Routine Showing();
    Platform::Routine Hiding();
    // Whether every element still alive reports `status`.
    bool AllElements(ElementStatus_SUI status) const;
    void SetInteractable(bool interactable);

    PageStatus_SUI _status = PageStatus_SUI::Shown;
    std::vector<Platform::Ref<BaseElement_SUI>> _uiElements;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::RoutineHandle _actionRoutine;
    bool _initialized = false;
};

} // namespace SmartUI
