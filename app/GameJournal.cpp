#include "GameJournal.h"

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "platform/app/EventJournal.h"
#include "platform/core/SceneHost.h"
#include "platform/services/Analytics.h"

using Platform::EventJournal;

GameJournal::GameJournal(Platform::SceneHost& host) : _host(host) {
    _sceneToken = host.OnSceneLoaded.Subscribe([this](Platform::Scene& scene) { OnSceneLoaded(scene); });
    _analyticsToken = Platform::Analytics::OnEvent().Subscribe([](const std::string& line) {
        nlohmann::json fields = nlohmann::json::object();
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        fields["analytics"] = parsed.is_discarded() ? nlohmann::json(line) : parsed;
        EventJournal::Write("analytics", fields);
    });
}

GameJournal::~GameJournal() {
    _host.OnSceneLoaded.Unsubscribe(_sceneToken);
    Platform::Analytics::OnEvent().Unsubscribe(_analyticsToken);
}

void GameJournal::OnSceneLoaded(Platform::Scene& scene) {
    EventJournal::Write("sceneLoaded", {{"scene", scene.Name()}});
    FollowLevel();
}

void GameJournal::FollowLevel() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    // Listeners lapse with the objects they watch, so a reloaded level is followed afresh.
    level->OnLevelStateChanged.Subscribe(
        [level] {
            EventJournal::Write("levelState", {{"state", Game::LevelStateName(level->CurrentLevelState())}});
        },
        level);
    EventJournal::Write("levelState", {{"state", Game::LevelStateName(level->CurrentLevelState())}});
    if (Game::EnemiesController* waves = level->EnemiesController()) {
        FollowWaves(*waves);
    }
    Game::Player* player = level->Player();
    if (player == nullptr) {
        return;
    }
    if (Game::PlayerHealth* health = player->Health()) {
        // The death is written with the fatal hit: the level's own death handler was
        // subscribed first, and the file should show the cause before the lost level.
        health->OnTakeDamage.Subscribe(
            [health] {
                EventJournal::Write("heroHit", {{"health", health->CurrentHealth()}});
                if (health->IsDead()) {
                    EventJournal::Write("heroDeath");
                }
            },
            health);
    }
    if (Game::PlayerExperiences* experiences = player->Experiences()) {
        experiences->OnLevelUpEvent.Subscribe(
            [experiences] {
                EventJournal::Write("levelUp", {{"level", experiences->Level()}});
            },
            player);
    }
}

namespace {
nlohmann::json PositionOf(const Game::Enemy& enemy) {
    glm::vec3 p = enemy.GetTransform()->Position();
    return nlohmann::json::array({p.x, p.y, p.z});
}
} // namespace

void GameJournal::FollowWaves(Game::EnemiesController& waves) {
    Game::EnemiesController* source = &waves;
    waves.OnEnemySpawned.Subscribe(
        [source](Game::Enemy& enemy) {
            EventJournal::Write("enemySpawned", {{"enemy", enemy.GetSceneObject()->Name()},
                                                 {"health", enemy.Health()->CurrentHealth()},
                                                 {"position", PositionOf(enemy)},
                                                 {"powerUpLevel", source->PowerUpLevel()}});
        },
        source);
    waves.OnEnemyHitPlayer.Subscribe(
        [](Game::Enemy& enemy, float asked, float taken) {
            EventJournal::Write(
                "enemyHitHero",
                {{"enemy", enemy.GetSceneObject()->Name()}, {"damageAsked", asked}, {"damageTaken", taken}});
        },
        source);
    waves.OnEnemyDied.Subscribe(
        [](Game::Enemy& enemy) {
            EventJournal::Write("enemyDied",
                                {{"enemy", enemy.GetSceneObject()->Name()}, {"position", PositionOf(enemy)}});
        },
        source);
    waves.OnEnemyVanished.Subscribe(
        [](Game::Enemy& enemy) {
            EventJournal::Write("enemyVanished", {{"enemy", enemy.GetSceneObject()->Name()}});
        },
        source);
    waves.OnPowerUpLevelRaised.Subscribe(
        [source] {
            EventJournal::Write("powerUpLevel", {{"level", source->PowerUpLevel()}});
        },
        source);
}
