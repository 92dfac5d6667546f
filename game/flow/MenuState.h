#pragma once

#include "game/flow/MenuStateType.h"
#include "platform/core/Event.h"

// The menu's two-state machine. A change is announced before and after it is stored;
// entering Setup runs straight on into Menu, so the after-events of a change from
// Setup arrive innermost first.
class MenuState {
public:
    // Raised with the state about to be entered, while CurrentState still reads the old one.
    Platform::Event<MenuStateType> OnBeforeStateChangedEvent;
    // Raised with the state just entered, which CurrentState already reads.
    Platform::Event<MenuStateType> OnAfterStateChangedEvent;

    MenuStateType CurrentState() const { return _currentState; }

    void Init() {}
    void ChangeState(MenuStateType newState);

private:
    void HandleSetup();
    void HandleMenu();

    MenuStateType _currentState = MenuStateType::Menu;
};
