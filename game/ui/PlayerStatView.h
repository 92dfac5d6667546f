#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace Platform {
class Text;
} // namespace Platform

namespace Game {

class Player;
class PlayerStats;

// A read-out of one of the hero's stats on the text label of its own object. On its
// first frame it takes the label and the level's hero, subscribes to the stat's event
// and writes the text; each event rewrites it from the current value.
class PlayerStatView : public Platform::Behaviour {
protected:
    void Start() override;
    // Subscribes the view's handler to its stat's event.
    virtual void Watch(PlayerStats& stats) = 0;
    // The text for the stat's current value.
    virtual std::string Describe(const PlayerStats& stats) const = 0;
    // Rewrites the label; nothing while the label or the hero is gone.
    void Refresh();

private:
    Platform::Ref<Platform::Text> _display;
    Platform::Ref<Player> _player;
};

} // namespace Game
