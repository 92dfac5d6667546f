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

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void StartLevel();

    Platform::Ref<Platform::Button> _startButton;
};

} // namespace Game
