#include "game/flow/MenuEntryPoint.h"

#include "game/flow/MenuInterface.h"
#include "platform/reflect/Fields.h"

namespace Game {

void MenuEntryPoint::Reflect(Platform::Fields& f) {
    f("_menuInterface", _menuInterface);
}

void MenuEntryPoint::Awake() {
    if (_instance.Claim(this)) {
        InitGameState();
    }
}

void MenuEntryPoint::InitGameState() {
    _menuState = std::make_unique<::MenuState>();
}

void MenuEntryPoint::Start() {
    // A duplicate on its way out has no state machine to run.
    if (_menuState) {
        _menuState->ChangeState(MenuStateType::Setup);
    }
}

} // namespace Game
