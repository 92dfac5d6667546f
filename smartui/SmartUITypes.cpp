/*
 * Registers the element and page types with the type registry in one call, so a new type of either
 * kind needs its include and its place in this list.
 */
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
    Platform::TypeRegistry::Register<BaseElement_SUI, FadeElement_SUI, RectMoveElement_SUI,
                                     RotationElement_SUI, ScaleElement_SUI, Page_SUI, PageTurning_SUI,
                                     SwitchPage_SUI>();
}

} // namespace SmartUI
