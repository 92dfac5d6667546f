/*
 * Hands over from one page to another in a routine. ChangePages starts it unless a change is
 * already running; Changing raises that flag, starts the hide, polls the page's status frame by
 * frame and then starts the show. The flag is lowered on every way out of the routine.
 */
#include "smartui/SwitchPage_SUI.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"
#include "smartui/Page_SUI.h"

namespace SmartUI {

void SwitchPage_SUI::Reflect(Platform::Fields& f) {
    f("_showPage", _showPage);
    f("_hidePage", _hidePage);
}

void SwitchPage_SUI::Bind(Platform::MethodBinder<SwitchPage_SUI>& bind) {
    bind("ChangePages", &SwitchPage_SUI::ChangePages);
}

void SwitchPage_SUI::OnDisable() {
    // A routine stopped with the object must not leave the switch locked.
    _isChanging = false;
}

void SwitchPage_SUI::ChangePages() {
    if (_isChanging) {
        return;
    }
    StartRoutine(Changing());
}

Platform::Routine SwitchPage_SUI::Changing() {
    _isChanging = true;
    if (Page_SUI* hide = _hidePage.Get()) {
        hide->StartHiding();
        while (true) {
            // The page is looked up again after each wait, since it may have been destroyed in
            // between; a page that is gone counts as hidden.
            co_await Platform::Wait::Frame();
            hide = _hidePage.Get();
            if (hide == nullptr || hide->Status() == PageStatus_SUI::Hidden) {
                break;
            }
            if (hide->Status() == PageStatus_SUI::Showing) {
                // Somebody wants that page back: the switch is off.
                _isChanging = false;
                StopAllRoutines();
                co_return;
            }
        }
    } else {
        LogWarning("has no page to hide; showing its page at once.");
    }
    if (Page_SUI* show = _showPage.Get()) {
        show->StartShowing();
    } else {
        LogWarning("has no page to show.");
    }
    _isChanging = false;
}

} // namespace SmartUI
