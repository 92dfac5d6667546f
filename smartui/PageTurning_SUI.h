#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace SmartUI {

class Page_SUI;

// Steps through a list of pages one at a time: every turn hides the shown pages and,
// once all are hidden, shows the next (or previous) one. The index moves before the
// first page is shown, so the first turn forward shows the second page.
// Its operations are meant for the click callback lists of buttons.
class PageTurning_SUI : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "PageTurning_SUI";
    static void Bind(Platform::MethodBinder<PageTurning_SUI>& bind);
    void ShowNextPage();
    void ShowPreviousPage();
    void CloseAll();

    int32_t CurrentPageIndex() const { return _currentPageIndex; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void Turn(int32_t step);
    Platform::Routine Turning(int32_t step);
    bool AllHidden() const;

    bool _closeAllOnStart = true;
    std::vector<Platform::Ref<Page_SUI>> _pages;
    Platform::RoutineHandle _actionRoutine;
    int32_t _currentPageIndex = 0;
};

} // namespace SmartUI
