/*
 * Turns pages with a routine that hides the open ones, moves the index, waits until none is left
 * visible and then shows the chosen page. A turn requested during that wait replaces the waiting
 * routine, so at most one page is waiting to be shown.
 */
#include "smartui/PageTurning_SUI.h"

#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Wait.h"
#include "smartui/Page_SUI.h"

#include <string>

namespace SmartUI {

void PageTurning_SUI::Reflect(Platform::Fields& f) {
    f("_closeAllOnStart", _closeAllOnStart);
    f("_pages", _pages);
}

void PageTurning_SUI::Bind(Platform::MethodBinder<PageTurning_SUI>& bind) {
    bind("ShowNextPage", &PageTurning_SUI::ShowNextPage);
    bind("ShowPreviousPage", &PageTurning_SUI::ShowPreviousPage);
    bind("CloseAll", &PageTurning_SUI::CloseAll);
}

void PageTurning_SUI::Awake() {
    if (_closeAllOnStart) {
        CloseAll();
    }
}

void PageTurning_SUI::ShowNextPage() {
    Turn(+1);
}

void PageTurning_SUI::ShowPreviousPage() {
    Turn(-1);
}

void PageTurning_SUI::CloseAll() {
    // Select first, then act: hiding one page must not change which others are taken.
    std::vector<Page_SUI*> open;
    for (auto& page : _pages) {
        Page_SUI* p = page.Get();
        // Pages already hiding are left to finish. A page not yet initialized reports Shown, so it
        // is taken too; StartHiding then initializes it, and an inactive one settles at Hidden
        // without an animation.
        if (p != nullptr &&
            (p->Status() == PageStatus_SUI::Shown || p->Status() == PageStatus_SUI::Showing)) {
            open.push_back(p);
        }
    }
    for (Page_SUI* p : open) {
        p->StartHiding();
    }
}

void PageTurning_SUI::Turn(int32_t step) {
    // An empty list has no page to turn to; the index would point past its end.
    if (_pages.empty()) {
        LogWarning("has no pages to turn.");
        return;
    }
    // Only the wait is cancelled: pages told to hide go on hiding, and the index keeps the step
    // already made.
    if (_actionRoutine) {
        StopRoutine(_actionRoutine);
        _actionRoutine = {};
    }
    _actionRoutine = StartRoutine(Turning(step));
}

Platform::Routine PageTurning_SUI::Turning(int32_t step) {
    CloseAll();
    const auto count = static_cast<int32_t>(_pages.size());
    _currentPageIndex += step;
    // Wraps at both ends. With 3 pages, a step forward from 2 gives 3 and becomes 0; a step back
    // from 0 gives -1 and becomes 2.
    if (_currentPageIndex >= count) {
        _currentPageIndex = 0;
    } else if (_currentPageIndex < 0) {
        _currentPageIndex = count - 1;
    }
    do {
        // Waiting before the first test means the handle is cleared below only after Turn has
        // stored it, even if every page is hidden already.
        co_await Platform::Wait::Frame();
    } while (!AllHidden());
    _actionRoutine = {};
    if (Page_SUI* page = _pages[static_cast<size_t>(_currentPageIndex)].Get()) {
        page->StartShowing();
    } else {
        LogWarning("page " + std::to_string(_currentPageIndex) + " of its list is missing.");
    }
}

bool PageTurning_SUI::AllHidden() const {
    for (auto& page : _pages) {
        const Page_SUI* p = page.Get();
        // Empty references are skipped, since a missing page would otherwise block every turn.
        if (p != nullptr && p->Status() != PageStatus_SUI::Hidden) {
            return false;
        }
    }
    return true;
}

} // namespace SmartUI
