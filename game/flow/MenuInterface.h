#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace Platform {
class Button;
class Fields;
} // namespace Platform

namespace Game {

// The menu's interface: its one start control loads the game scene.
class MenuInterface : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "MenuInterface";
    // The scene the start control loads.
    static constexpr const char* GameScene = "Game";

    Platform::Button* StartButton() const { return _startButton.Get(); }
    Platform::Button* QuitButton() const { return _quitButton.Get(); }

    // Whether this program can end at a player's wish: a headless run has nobody to
    // quit it and nothing to go back to, so the menu shows no quit control there.
    static bool QuitOffered() { return _quitOffered; }
    static void SetQuitOffered(bool offered) { _quitOffered = offered; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void StartLevel();

    Platform::Ref<Platform::Button> _startButton;
    // Optional: hidden where quitting makes no sense.
    Platform::Ref<Platform::Button> _quitButton;

    static inline bool _quitOffered = true;
};

} // namespace Game
