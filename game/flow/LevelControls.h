#pragma once

#include "game/level/ELevelState.h"
#include "platform/core/Behaviour.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Game {

class LevelManager;

// Lets a person drive the level without its pages: a tap, Enter or a gamepad's A
// button starts a level that has not started and restarts one that has ended. Space
// stays free for the debug level-up. Only a tap counts, never the drag that steers:
// the press must begin while the level waits, and lift close to where it went down.
class LevelControls : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "LevelControls";
    // How far, in pixels, a press may wander and still count as a tap.
    static constexpr float TapSlop = 30;

protected:
    void Update() override;

private:
    bool Tapped(ELevelState state);
    bool Confirmed() const;
    void Act(LevelManager& level);

    // The state the current press began in; a press that began in another state
    // (a drag during play) is not a tap for this one.
    bool _pressing = false;
    ELevelState _pressState = ELevelState::Start;
    glm::vec2 _pressPosition{0};
    // A reload takes a few frames; one request is enough.
    bool _restartRequested = false;
};

} // namespace Game
