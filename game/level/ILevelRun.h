#pragma once

#include "platform/core/Event.h"

namespace Platform {
class Object;
}

namespace Game {

class EnemyData;
class ExperiencesPool;
class Player;
class SkillScreenshotsManager;

// The running level as the parts below the level manager see it (the waves and enemies,
// the pickups, the interface), so they need not depend on it. The manager registers
// itself as it claims the level.
class ILevelRun {
public:
    virtual ~ILevelRun() = default;
    // Null while the level has no hero, or once it was destroyed.
    virtual Game::Player* Hero() const = 0;
    // Raised once the level has started and its state changes were announced.
    virtual Platform::Event<>& LevelStarted() = 0;
    // Raised on every state change, even to the same state; listeners read the state
    // from ILevelState.
    virtual Platform::Event<>& LevelStateChanged() = 0;
    // Back to play after a choice, with the clock running again.
    virtual void ResumeGameplay() = 0;
    // The maker of the skill pictures; null while the scene does not carry one.
    virtual Game::SkillScreenshotsManager* Screenshots() const = 0;
    // The enemies' shared settings and the pool their experience drops come from; null
    // while the scene does not carry them.
    virtual Game::EnemyData* EnemyData() const = 0;
    virtual Game::ExperiencesPool* ExperiencesPool() const = 0;

    // The registered level, or null; one whose object was destroyed counts as absent.
    static ILevelRun* Current();

protected:
    // `owner` is the object whose lifetime decides how long `level` stays current.
    static void SetCurrent(const Platform::Object* owner, ILevelRun* level);
};

} // namespace Game
