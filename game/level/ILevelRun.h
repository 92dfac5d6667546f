#pragma once

#include "platform/core/Event.h"

namespace Platform {
class Object;
}

namespace Game {

class Player;

// The running level's hero and start, for the parts that sit below the level manager and
// must not depend on it. The manager registers itself as it claims the level.
class ILevelRun {
public:
    virtual ~ILevelRun() = default;
    // Null while the level has no hero, or once it was destroyed.
    virtual Game::Player* Hero() const = 0;
    // Raised once the level has started and its state changes were announced.
    virtual Platform::Event<>& LevelStarted() = 0;

    // The registered level, or null; one whose object was destroyed counts as absent.
    static ILevelRun* Current();

protected:
    // `owner` is the object whose lifetime decides how long `level` stays current.
    static void SetCurrent(const Platform::Object* owner, ILevelRun* level);
};

} // namespace Game
