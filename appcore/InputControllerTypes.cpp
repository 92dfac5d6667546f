/*
 * Registers the controller under its concrete and abstract types, then provides the concrete one
 * to AppServices under its service name.
 */
#include "appcore/InputControllerTypes.h"

#include "appcore/AppServices.h"
#include "appcore/InputController.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore {

void InputControllerTypes::Register() {
    Platform::TypeRegistry::Register<InputController>();
    Platform::TypeRegistry::RegisterAbstract<IInputController>();
    AppServices::Provide<InputController>("InputController");
}

} // namespace AppCore
