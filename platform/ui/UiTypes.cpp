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
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
    TypeRegistry::RegisterComponent<Canvas>("Canvas");
    TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
    TypeRegistry::RegisterAbstract<Graphic>("Graphic");
    TypeRegistry::RegisterComponent<UiImage>("Image");
    TypeRegistry::RegisterComponent<Text>("Text");
    TypeRegistry::RegisterComponent<Shadow>("Shadow");
    TypeRegistry::RegisterAbstract<Selectable>("Selectable");
    TypeRegistry::RegisterComponent<Button>("Button");
    TypeRegistry::RegisterComponent<Toggle>("Toggle");
    TypeRegistry::RegisterComponent<Slider>("Slider");
    TypeRegistry::RegisterComponent<FloatingJoystick>("FloatingJoystick");

    TypeRegistry::RegisterMethod<Selectable>("Selectable", "SetInteractable", &Selectable::SetInteractable);
    TypeRegistry::RegisterMethod<Button>("Button", "Click", &Button::Click);
    TypeRegistry::RegisterMethod<Toggle>("Toggle", "SetIsOn", &Toggle::SetIsOn);
    TypeRegistry::RegisterMethod<Slider>("Slider", "SetValue", &Slider::SetValue);
    TypeRegistry::RegisterMethod<Slider>("Slider", "SetNormalizedValue", &Slider::SetNormalizedValue);
    TypeRegistry::RegisterMethod<UiImage>("Image", "SetFillAmount", &UiImage::SetFillAmount);
    TypeRegistry::RegisterMethod<Text>("Text", "SetText", &Text::SetText);
    TypeRegistry::RegisterMethod<CanvasGroup>("CanvasGroup", "SetAlpha", &CanvasGroup::SetAlpha);
    TypeRegistry::RegisterMethod<CanvasGroup>("CanvasGroup", "SetInteractable",
                                              &CanvasGroup::SetInteractable);
    TypeRegistry::RegisterMethod<CanvasGroup>("CanvasGroup", "SetBlocksRaycasts",
                                              &CanvasGroup::SetBlocksRaycasts);
}

} // namespace Platform
