#pragma once

#include "platform/core/Behaviour.h"

#include <string_view>

namespace Game {

class LevelManager;

// The keys beside the level's pages: Enter or a gamepad's A button starts a level that
// has not started and restarts one that has ended, as the pages' buttons do by touch.
// Space stays free for the debug level-up. A scene whose interface has no upgrade
// panel gets its choice closed at once, so the level never waits on a missing screen.
class LevelControls : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "LevelControls";

protected:
    void Update() override;

private:
    bool Confirmed() const;
    void Act(LevelManager& level);

    // A reload takes a few frames; one request is enough.
    bool _restartRequested = false;
};

} // namespace Game
