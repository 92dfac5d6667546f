#pragma once

#include "platform/core/Event.h"

namespace Platform {
class Object;
}

namespace Game {

class EnemyData;
class ExperiencesPool;
class Player;

// The level as its waves and enemies see it. They sit below the level manager and must
// not depend on it, so the manager registers itself here as it claims the level.
class IEnemiesLevel {
public:
    virtual ~IEnemiesLevel() = default;
    virtual Game::Player* Player() const = 0;
    virtual Game::EnemyData* EnemyData() const = 0;
    virtual Game::ExperiencesPool* ExperiencesPool() const = 0;
    // Raised on every change of the level state; listeners read ILevelState.
    virtual Platform::Event<>& LevelStateChanged() = 0;

    // The registered level, or null; one whose object was destroyed counts as absent.
    static IEnemiesLevel* Current();

protected:
    // `owner` is the object whose lifetime decides how long `level` stays current.
    static void Register(const Platform::Object* owner, IEnemiesLevel* level);
};

} // namespace Game
