#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Button;
class Fields;
} // namespace Platform

namespace Game {

// The menu's interface: its one start control loads the game scene.
class MenuInterface : public Platform::Behaviour {
public:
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
