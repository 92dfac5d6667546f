#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace Platform {
class Fields;
class Text;
} // namespace Platform

namespace Game {

// Tells the player what the level waits for, on a text label of the same object: how
// to start before the level has started, how to play again once it has ended, and
// nothing while it is played.
class LevelHint : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "LevelHint";
    void Reflect(Platform::Fields& f) override;

protected:
    void Start() override;

private:
    void Show();

    std::string _startText = "Tap to start";
    std::string _restartText = "Tap to restart";
    Platform::Ref<Platform::Text> _label;
};

} // namespace Game
