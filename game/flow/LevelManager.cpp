/*
 * Runs one level from scene load to defeat. Waking claims the singleton, publishes the level
 * through ILevelState and ILevelRun, clones the hero and then initializes the interface, the
 * camera and the enemies in that order. After that StartLevel, the hero's level-up event,
 * ResumeGameplay and the hero's death each change the state through ChangeLevelState. A level-up
 * stops the clock and ResumeGameplay starts it again, so time scale and state have to be changed
 * together.
 */
#include "game/flow/LevelManager.h"

#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/flow/CameraController.h"
#include "game/level/IInitializable.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/services/Analytics.h"

#include <string>

namespace Game {

void LevelManager::Reflect(Platform::Fields& f) {
    f("UI", _ui);
    f("ExperiencesPool", _experiencesPool);
    f("SkillScreenshotsManager", _skillScreenshotsManager);
    f("EnemiesController", _enemiesController);
    f("CameraController", _cameraController);
    f("EnemyData", _enemyData);
    f("_playerTemplate", _playerTemplate);
    f("_playerSpawnPoints", _playerSpawnPoints);
}

// Defined here because the conversion to the interface needs the full UIManager type, which the
// header only forward declares; CameraShakes has the same reason.
IHealthBarFactory* LevelManager::HealthBars() const {
    return _ui.Get();
}

ICameraShakes* LevelManager::CameraShakes() const {
    return _cameraController.Get();
}

void LevelManager::Bind(Platform::MethodBinder<LevelManager>& bind) {
    bind("StartLevel", &LevelManager::StartLevel);
    bind("ResumeGameplay", &LevelManager::ResumeGameplay);
    bind("Restart", &LevelManager::Restart);
}

// A level that fails to claim the singleton registers nothing, spawns no hero and stays in its
// Start state.
void LevelManager::Awake() {
    // Registered before anything else: the hero looks the level up while it is cloned.
    if (_instance.Claim(this)) {
        ILevelState::SetCurrent(this, this);
        ILevelRun::SetCurrent(this, this);
        Init();
    }
}

// The hero is spawned first so that the parts can find it while they initialize. Without a hero
// the parts are still set up, but nothing is subscribed, so neither a death nor a level-up can
// reach the level.
void LevelManager::Init() {
    SpawnPlayer();
    InitializePart(UI(), "UI");
    InitializePart(CameraController(), "CameraController");
    InitializePart(EnemiesController(), "EnemiesController");

    Game::Player* player = _player.Get();
    if (player == nullptr) {
        return;
    }
    if (PlayerHealth* health = player->Health()) {
        health->OnDie.Subscribe(this, &LevelManager::Lose);
    }
    if (PlayerExperiences* experiences = player->Experiences()) {
        experiences->OnLevelUpEvent.Subscribe(this, &LevelManager::OnPlayerLevelUp);
    } else {
        LogError("the hero '" + player->GetSceneObject()->Name() +
                 "' was not created (its template starts inactive); level-ups will not pause the level.");
    }
}

void LevelManager::SpawnPlayer() {
    Game::Player* original = _playerTemplate.Get();
    if (original == nullptr) {
        LogError("_playerTemplate is not set; the level has no hero.");
        return;
    }
    // Missing entries are dropped before the draw, so the random pick cannot land on one: three
    // entries with the second missing leave two candidates, at indexes 0 and 1.
    std::vector<Platform::Transform*> points;
    for (size_t i = 0; i < _playerSpawnPoints.size(); ++i) {
        if (Platform::Transform* point = _playerSpawnPoints[i].Get()) {
            points.push_back(point);
        } else {
            LogError("_playerSpawnPoints[" + std::to_string(i) + "] is missing; it is skipped.");
        }
    }
    Platform::Transform* own = GetTransform();
    glm::vec3 position = own->Position();
    glm::quat rotation = own->Rotation();
    if (points.empty()) {
        LogError("_playerSpawnPoints has no spawn point; the hero starts at the level's own pose.");
    } else {
        // The index must stay below the size, so this relies on Range leaving out its upper bound:
        // three points allow 0, 1 and 2.
        Platform::Transform* point = points[Platform::Random::Range(0, static_cast<int>(points.size()))];
        position = point->Position();
        rotation = point->Rotation();
    }
    _player = Platform::Cloner::Instantiate(*original, position, rotation);
}

// A missing part is logged and passed over, so the parts after it still get their Initialize call.
void LevelManager::InitializePart(IInitializable* part, const char* name) {
    if (part != nullptr) {
        part->Initialize();
        return;
    }
    LogError(std::string(name) + " is not set in the scene; the level goes on without it.");
}

void LevelManager::ChangeLevelState(ELevelState newLevelState) {
    _currentLevelState = newLevelState;
    OnLevelStateChanged.Raise();
}

namespace {
// The game has one level; progression events carry its id, no sub-level and no score.
constexpr const char* LevelId = "1";
constexpr int NoScore = -1;
} // namespace

// The run opens with an upgrade choice. Listeners hear Gameplay, then SelectionUpgrades, and then
// OnLevelStarted, by which time the clock already stands still. Play begins with the
// ResumeGameplay call that follows the choice.
void LevelManager::StartLevel() {
    ChangeLevelState(ELevelState::Gameplay);
    OnPlayerLevelUp();
    OnLevelStarted.Raise();
    Platform::Analytics::ProgressionEvent(Platform::ProgressionStatus::Start, LevelId, "", NoScore);
}

void LevelManager::OnPlayerLevelUp() {
    // An ended level offers no more choices: pausing it would freeze the lose page and
    // leave the level in a state that hides its outcome.
    if (HasEnded()) {
        return;
    }
    // The clock stops before the state is announced, so listeners that open the choice already run
    // at time scale 0.
    Platform::Time::SetTimeScale(0);
    ChangeLevelState(ELevelState::SelectionUpgrades);
}

// The reverse of the pause: listeners hear Gameplay while the clock still stands, and time runs
// again only after the last of them has returned.
void LevelManager::ResumeGameplay() {
    ChangeLevelState(ELevelState::Gameplay);
    Platform::Time::SetTimeScale(1);
}

// The state is stored before the cues play, so from here on HasEnded is true and a late level-up
// cannot pause the level. The time scale is left as it is.
void LevelManager::Lose() {
    ChangeLevelState(ELevelState::Lose);
    PlayLoseCues();
}

void LevelManager::PlayLoseCues() {
    if (SFXManager* sounds = SFXManager::Instance()) {
        AudioClipExtensions::Play(sounds->Lose(), 1, 1);
    } else {
        LogError("the scene has no SFXManager; the lose sound is not played.");
    }
    // Vibration and the fail event do not depend on the sound, so they go out even in a scene
    // without an SFXManager.
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::NotificationWarning);
    Platform::Analytics::ProgressionEvent(Platform::ProgressionStatus::Fail, LevelId, "", NoScore);
}

// No field is reset here; a new run depends on the scene manager loading the current scene again.
void LevelManager::Restart() {
    AppCore::ISceneManager* scenes = AppCore::SceneManager::Instance();
    scenes->ChangeScene(scenes->CurrentScene(), true, false);
}

} // namespace Game
