#include "smartui/SmartUITypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "smartui/BaseElement_SUI.h"
#include "smartui/FadeElement_SUI.h"
#include "smartui/PageTurning_SUI.h"
#include "smartui/Page_SUI.h"
#include "smartui/RectMoveElement_SUI.h"
#include "smartui/RotationElement_SUI.h"
#include "smartui/ScaleElement_SUI.h"
#include "smartui/SwitchPage_SUI.h"

namespace SmartUI {

void SmartUITypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<BaseElement_SUI>("BaseElement_SUI");
    TypeRegistry::RegisterComponent<FadeElement_SUI>("FadeElement_SUI");
    TypeRegistry::RegisterComponent<RectMoveElement_SUI>("RectMoveElement_SUI");
    TypeRegistry::RegisterComponent<RotationElement_SUI>("RotationElement_SUI");
    TypeRegistry::RegisterComponent<ScaleElement_SUI>("ScaleElement_SUI");
    TypeRegistry::RegisterComponent<Page_SUI>("Page_SUI");
    TypeRegistry::RegisterComponent<PageTurning_SUI>("PageTurning_SUI");
    TypeRegistry::RegisterComponent<SwitchPage_SUI>("SwitchPage_SUI");

    TypeRegistry::RegisterMethod<BaseElement_SUI>("BaseElement_SUI", "Show", &BaseElement_SUI::Show);
    TypeRegistry::RegisterMethod<BaseElement_SUI>("BaseElement_SUI", "Hide", &BaseElement_SUI::Hide);
    TypeRegistry::RegisterMethod<Page_SUI>("Page_SUI", "StartShowing", &Page_SUI::StartShowing);
    TypeRegistry::RegisterMethod<Page_SUI>("Page_SUI", "StartHiding", &Page_SUI::StartHiding);
    TypeRegistry::RegisterMethod<PageTurning_SUI>("PageTurning_SUI", "ShowNextPage",
                                                  &PageTurning_SUI::ShowNextPage);
    TypeRegistry::RegisterMethod<PageTurning_SUI>("PageTurning_SUI", "ShowPreviousPage",
                                                  &PageTurning_SUI::ShowPreviousPage);
    TypeRegistry::RegisterMethod<PageTurning_SUI>("PageTurning_SUI", "CloseAll", &PageTurning_SUI::CloseAll);
    TypeRegistry::RegisterMethod<SwitchPage_SUI>("SwitchPage_SUI", "ChangePages",
                                                 &SwitchPage_SUI::ChangePages);
}

} // namespace SmartUI
