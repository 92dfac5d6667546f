/*
 * Registers the interface's component types with TypeRegistry in one call, the abstract Graphic
 * and Selectable apart from the ten concrete types. A new component has to be added to the
 * matching list to be registered here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

namespace Platform {

void UiTypes::Register() {
    TypeRegistry::RegisterAbstract<Graphic, Selectable>();
    TypeRegistry::Register<RectTransform, Canvas, CanvasGroup, UiImage, Text, Shadow, Button, Toggle, Slider,
                           FloatingJoystick>();
}

} // namespace Platform
