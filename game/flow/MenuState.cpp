/*
 * Announces each state before and after storing it, and chains Setup into Menu by calling
 * ChangeState again from within the first call.
 */
#include "game/flow/MenuState.h"

#include "platform/core/Log.h"

void MenuState::ChangeState(MenuStateType newState) {
    OnBeforeStateChangedEvent.Raise(newState);
    _currentState = newState;
    if (newState == MenuStateType::Setup) {
        HandleSetup();
    } else if (newState == MenuStateType::Menu) {
        HandleMenu();
    }
    OnAfterStateChangedEvent.Raise(newState);
}

void MenuState::HandleSetup() {
    Platform::Log::Info("SETUP MENU STATE");
    // This nests, so listeners hear before Setup, before Menu, after Menu, after Setup, and at the
    // last one CurrentState already reads Menu.
    ChangeState(MenuStateType::Menu);
}

void MenuState::HandleMenu() {
    Platform::Log::Info("MENU START STATE");
}
