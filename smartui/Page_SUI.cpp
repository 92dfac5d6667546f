/*
 * Runs a page through showing and hiding by driving all its elements and polling their status once
 * a frame. StartShowing and StartHiding set the transitional status and replace the running
 * routine; the routine sets the final status, then calls the hook and raises the shared event.
 * Input is switched on at the end of showing and off at the start of hiding.
 */
#include "smartui/Page_SUI.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"
#include "platform/ui/CanvasGroup.h"
#include "smartui/BaseElement_SUI.h"

namespace SmartUI {

void Page_SUI::Bind(Platform::MethodBinder<Page_SUI>& bind) {
    bind("StartShowing", &Page_SUI::StartShowing);
    bind("StartHiding", &Page_SUI::StartHiding);
}

// One event shared by all pages, created on first use; listeners tell pages apart by the first
// argument.
Platform::Event<Page_SUI&, PageStatus_SUI>& Page_SUI::OnStatusReached() {
    static Platform::Event<Page_SUI&, PageStatus_SUI> event;
    return event;
}

void Page_SUI::Initialize() {
    if (_initialized) {
        return;
    }
    _canvasGroup = GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup) {
        // Input is given and taken through the group; give the page one, as the type demands.
        LogWarning("its object has no CanvasGroup; adding one.");
        _canvasGroup = GetSceneObject()->AddComponent<Platform::CanvasGroup>();
    }
    // Inactive elements too: a page may hold parts that are switched on later.
    for (BaseElement_SUI* element : GetComponentsInChildren<BaseElement_SUI>(true)) {
        _uiElements.emplace_back(element);
    }
    // The starting status comes from the object's own active flag, so this must run before
    // StartShowing activates it; otherwise a hidden page would count as Shown and never play its
    // show.
    _status = GetSceneObject()->ActiveSelf() ? PageStatus_SUI::Shown : PageStatus_SUI::Hidden;
    _initialized = true;
}

void Page_SUI::StartShowing() {
    Initialize();
    if (_status == PageStatus_SUI::Shown || _status == PageStatus_SUI::Showing) {
        return;
    }
    // Set before activation, so a StartShowing call made while the object is being activated
    // returns at the check above.
    _status = PageStatus_SUI::Showing;
    GetSceneObject()->SetActive(true);
    // Ends a hide still in progress, which would otherwise go on to deactivate the page.
    StopAction();
    _actionRoutine = StartRoutine(Showing());
}

void Page_SUI::StartHiding() {
    Initialize();
    if (_status == PageStatus_SUI::Hidden || _status == PageStatus_SUI::Hiding) {
        return;
    }
    _status = PageStatus_SUI::Hiding;
    StopAction();
    _actionRoutine = StartRoutine(Hiding());
}

void Page_SUI::StopAction() {
    if (_actionRoutine) {
        StopRoutine(_actionRoutine);
        _actionRoutine = {};
    }
}

Platform::Routine Page_SUI::Showing() {
    for (auto& element : _uiElements) {
        if (BaseElement_SUI* e = element.Get()) {
            e->Show();
        }
    }
    do {
        // At least one frame passes before the test, so StartShowing has stored the handle by the
        // time it is cleared below.
        co_await Platform::Wait::Frame();
    } while (!AllElements(ElementStatus_SUI::Shown));
    SetInteractable(true);
    _status = PageStatus_SUI::Shown;
    // Cleared before the hook and the event: if a listener calls StartHiding there, the new
    // routine's handle is not overwritten.
    _actionRoutine = {};
    OnShown();
    OnStatusReached().Raise(*this, PageStatus_SUI::Shown);
}

Platform::Routine Page_SUI::Hiding() {
    // At once, so the page takes no input from the moment it starts hiding.
    SetInteractable(false);
    for (auto& element : _uiElements) {
        if (BaseElement_SUI* e = element.Get()) {
            e->Hide();
        }
    }
    do {
        co_await Platform::Wait::Frame();
    } while (!AllElements(ElementStatus_SUI::Hidden));
    _actionRoutine = {};
    // Comes only after every live element reports Hidden, so the object stays active while they
    // animate.
    GetSceneObject()->SetActive(false);
    _status = PageStatus_SUI::Hidden;
    OnHidden();
    OnStatusReached().Raise(*this, PageStatus_SUI::Hidden);
}

bool Page_SUI::AllElements(ElementStatus_SUI status) const {
    for (auto& element : _uiElements) {
        const BaseElement_SUI* e = element.Get();
        // Elements that no longer exist are skipped, and a page without elements passes at once,
        // so neither can hold up a transition.
        if (e != nullptr && e->Status() != status) {
            return false;
        }
    }
    return true;
}

void Page_SUI::SetInteractable(bool interactable) {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(interactable);
    }
}

} // namespace SmartUI
