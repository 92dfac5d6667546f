#pragma once

#include "game/level/ELevelState.h"

namespace Platform {
class Object;
}

namespace Game {

class Player;

// Where the running level stands, for the parts of it that sit below the level manager
// and must not depend on it. The manager registers itself as it claims the level.
class ICameraShakes;
class IHealthBarFactory;

class ILevelState {
public:
    virtual ~ILevelState() = default;
    virtual ELevelState CurrentLevelState() const = 0;
    // The hero of the level, for the parts that act on it from below the level manager
    // (the skills' upgrades raise its stats); null while there is none.
    virtual Game::Player* Player() const { return nullptr; }

    // The level's interface and camera as the hero and the enemies use them; null while
    // the scene does not carry them.
    virtual IHealthBarFactory* HealthBars() const { return nullptr; }
    virtual ICameraShakes* CameraShakes() const { return nullptr; }

    // The registered level, or null; one whose object was destroyed counts as absent.
    static const ILevelState* Current();

protected:
    // `owner` is the object whose lifetime decides how long `level` stays current.
    static void SetCurrent(const Platform::Object* owner, const ILevelState* level);
};

} // namespace Game
