#pragma once

#include "game/flow/MenuState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"

#include <memory>
#include <string_view>

namespace Platform {
class Fields;
}

namespace Game {

class MenuInterface;

// The menu scene's entry: it owns the menu's state machine, created with it and run
// through Setup into Menu on the first frame.
class MenuEntryPoint : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "MenuEntryPoint";
    // The live menu, or null; one whose object was destroyed counts as absent.
    static MenuEntryPoint* Instance() { return _instance.Get(); }

    Game::MenuInterface* MenuInterface() const { return _menuInterface.Get(); }
    ::MenuState* MenuState() const { return _menuState.get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void InitGameState();

    static inline Platform::SceneSingleton<MenuEntryPoint> _instance;

    Platform::Ref<Game::MenuInterface> _menuInterface;
    std::unique_ptr<::MenuState> _menuState;
};

} // namespace Game
