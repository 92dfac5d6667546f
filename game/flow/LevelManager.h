#pragma once

#include "game/level/ELevelState.h"
#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Transform.h"
#include "platform/reflect/MethodBinder.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Fields;
}

namespace Game {

class CameraController;
class EnemiesController;
class EnemyData;
class ExperiencesPool;
class IInitializable;
class Player;
class SkillScreenshotsManager;
class UIManager;

// Owns one run of a level: it clones the hero, sets up the level's parts, and moves
// the level through its states. Every state change is stored before it is announced,
// and announced even when the state stays the same.
class LevelManager : public Platform::Behaviour, public ILevelState, public ILevelRun {
public:
    static constexpr std::string_view ContentName = "LevelManager";
    static void Bind(Platform::MethodBinder<LevelManager>& bind);
    // The live level, or null; a level whose object was destroyed counts as absent.
    static LevelManager* Instance() { return _instance.Get(); }

    // Raised by StartLevel after its state changes were announced; listeners read CurrentLevelState.
    Platform::Event<> OnLevelStarted;
    // Raised on every state change, even to the same state; listeners read CurrentLevelState.
    Platform::Event<> OnLevelStateChanged;

    ELevelState CurrentLevelState() const override { return _currentLevelState; }
    bool IsLevelRunning() const { return _currentLevelState == ELevelState::Gameplay; }
    // Lost, or won: nothing but a restart moves the level on.
    bool HasEnded() const {
        return _currentLevelState == ELevelState::Lose || _currentLevelState == ELevelState::Win;
    }
    // The hero cloned when the level was created.
    Game::Player* Player() const override { return _player.Get(); }
    Game::Player* Hero() const override { return _player.Get(); }
    Platform::Event<>& LevelStarted() override { return OnLevelStarted; }
    Platform::Event<>& LevelStateChanged() override { return OnLevelStateChanged; }
    Game::SkillScreenshotsManager* Screenshots() const override { return _skillScreenshotsManager.Get(); }
    // The level's shared parts, as the scene authors them; each is null while the scene
    // does not carry it.
    Game::UIManager* UI() const { return _ui.Get(); }
    Game::ExperiencesPool* ExperiencesPool() const override { return _experiencesPool.Get(); }
    Game::SkillScreenshotsManager* SkillScreenshotsManager() const { return _skillScreenshotsManager.Get(); }
    Game::EnemiesController* EnemiesController() const { return _enemiesController.Get(); }
    Game::CameraController* CameraController() const { return _cameraController.Get(); }
    Game::EnemyData* EnemyData() const override { return _enemyData.get(); }
    IHealthBarFactory* HealthBars() const override;
    ICameraShakes* CameraShakes() const override;

    void StartLevel();
    void ResumeGameplay() override;
    void OnPlayerLevelUp();
    void Restart();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void Init();
    void SpawnPlayer();
    void InitializePart(IInitializable* part, const char* name);
    void Lose();
    void PlayLoseCues();
    void ChangeLevelState(ELevelState newLevelState);

    static inline Platform::SceneSingleton<LevelManager> _instance;

    ELevelState _currentLevelState = ELevelState::Start;
    Platform::Ref<Game::Player> _player;
    Platform::Ref<Game::UIManager> _ui;
    Platform::Ref<Game::ExperiencesPool> _experiencesPool;
    Platform::Ref<Game::SkillScreenshotsManager> _skillScreenshotsManager;
    Platform::Ref<Game::EnemiesController> _enemiesController;
    Platform::Ref<Game::CameraController> _cameraController;
    std::shared_ptr<Game::EnemyData> _enemyData;
    Platform::Ref<Game::Player> _playerTemplate;
    std::vector<Platform::Ref<Platform::Transform>> _playerSpawnPoints;
};

} // namespace Game
