#pragma once

#include "game/flow/ELevelState.h"
#include "game/flow/IInitializable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <vector>

namespace Platform {
class Fields;
}

namespace Game {

class Player;

// Owns one run of a level: it clones the hero, sets up the level's parts, and moves
// the level through its states. Every state change is stored before it is announced,
// and announced even when the state stays the same.
class LevelManager : public Platform::Behaviour {
public:
    // The live level, or null; a level whose object was destroyed counts as absent.
    static LevelManager* Instance() { return _instance.Get(); }

    Platform::Event<> OnLevelStarted;
    Platform::Event<> OnLevelStateChanged;

    ELevelState CurrentLevelState() const { return _currentLevelState; }
    bool IsLevelRunning() const { return _currentLevelState == ELevelState::Gameplay; }
    // Lost, or won: nothing but a restart moves the level on.
    bool HasEnded() const {
        return _currentLevelState == ELevelState::Lose || _currentLevelState == ELevelState::Win;
    }
    // The hero cloned when the level was created.
    Game::Player* Player() const { return _player.Get(); }

    void StartLevel();
    void ResumeGameplay();
    void OnPlayerLevelUp();
    void Restart();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void Init();
    void SpawnPlayer();
    void InitializePart(const Platform::Ref<IInitializable>& part, const char* name);
    void Lose();
    void PlayLoseCues();
    void ChangeLevelState(ELevelState newLevelState);

    static inline Platform::Ref<LevelManager> _instance;

    ELevelState _currentLevelState = ELevelState::Start;
    Platform::Ref<Game::Player> _player;
    // Typed by what the level needs of them until their own types exist.
    Platform::Ref<IInitializable> _ui;
    Platform::Ref<IInitializable> _enemiesController;
    Platform::Ref<IInitializable> _cameraController;
    Platform::Ref<Game::Player> _playerTemplate;
    std::vector<Platform::Ref<Platform::Transform>> _playerSpawnPoints;
};

} // namespace Game
