/*
 * Turns the game's events into journal lines. The constructor subscribes to events that outlast a
 * level and keeps their tokens for the destructor; each loaded scene then runs FollowLevel, which
 * subscribes to the level, camera, waves and hero, tying each listener to an object of that level
 * instead of a token. Everything ends in JournalLine::Write, which Autopilot listens to as well:
 * it reads damageTaken from enemyHitHero, so those two names cannot change here alone.
 */
#include "GameJournal.h"

#include "JournalLine.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PickupEvents.h"
#include "game/flow/CameraController.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Analytics.h"
#include "smartui/Page_SUI.h"

#include <vector>

// Levels are followed only when a scene loads, so the journal has to exist before the first scene
// whose level it should record.
GameJournal::GameJournal(Platform::SceneHost& host) : _host(host) {
    _sceneToken = host.OnSceneLoaded.Subscribe([this](Platform::Scene& scene) { OnSceneLoaded(scene); });
    _analyticsToken = Platform::Analytics::OnEvent().Subscribe([](const std::string& line) {
        nlohmann::json fields = nlohmann::json::object();
        // Parsing without exceptions: bad text gives a discarded value instead of a throw inside
        // the event, and the raw line is then written as a string.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object()) {
            // The wall clock stays in the analytics file: the event file of a seeded run
            // must come out the same every time.
            parsed.erase("timeMs");
        }
        fields["analytics"] = parsed.is_discarded() ? nlohmann::json(line) : parsed;
        JournalLine::Write("analytics", fields);
    });
    _pickupPlacedToken = Game::PickupEvents::OnPlaced().Subscribe(
        [](Game::EPickupKind kind, float amount, glm::vec3 position) {
            // A braced list of pairs that each begin with a string becomes a JSON object, while
            // the three bare numbers of the position become an array.
            JournalLine::Write("pickupPlaced", {{"kind", Game::PickupKindName(kind)},
                                                {"amount", amount},
                                                {"position", {position.x, position.y, position.z}}});
        });
    _pickupCollectedToken =
        Game::PickupEvents::OnCollected().Subscribe([](Game::EPickupKind kind, float amount) {
            JournalLine::Write("pickupCollected", {{"kind", Game::PickupKindName(kind)}, {"amount", amount}});
        });
    FollowInterface();
}

namespace {
// Offers, choices and activations all describe a skill through this, so a reader can match them by
// the same keys. The level is the one the skill has when the line is written.
nlohmann::json SkillFields(const Game::SkillBase& skill) {
    return {{"hero", Game::HeroName(skill.Info().Name())},
            {"part", Game::PartOfBodyName(skill.Info().PartOfBody())},
            {"level", skill.Level()}};
}
} // namespace

void GameJournal::FollowInterface() {
    _panelToken = Game::PageGameplay::OnUpgradePanelOpened().Subscribe(
        [](const std::vector<Game::SkillBase*>& offered) {
            nlohmann::json candidates = nlohmann::json::array();
            // Null offers are left out, so a candidate's place in the list need not be its place
            // on the panel. With no offers the line is still written, with an empty array.
            for (const Game::SkillBase* skill : offered) {
                if (skill != nullptr) {
                    candidates.push_back(SkillFields(*skill));
                }
            }
            JournalLine::Write("upgradePanelOpened", {{"candidates", candidates}});
        });
    _chosenToken = Game::UpgradeSkillButton::OnChosen().Subscribe(
        [](Game::SkillBase* skill, Game::EUpgradeSource source) {
            nlohmann::json fields = SkillFields(*skill);
            fields["by"] = Game::UpgradeSourceName(source);
            JournalLine::Write("upgradeChosen", fields);
        });
    _pageToken = SmartUI::Page_SUI::OnStatusReached().Subscribe(
        [](SmartUI::Page_SUI& page, SmartUI::PageStatus_SUI status) {
            // Any status other than Shown is written as pageHidden, so a further status would read
            // as hidden too.
            JournalLine::Write(status == SmartUI::PageStatus_SUI::Shown ? "pageShown" : "pageHidden",
                               {{"page", page.GetSceneObject()->Name()}});
        });
}

// Undoes only the subscriptions held by token. The listeners on the level's objects stay until
// those objects go; none of them captures the journal, so they do not depend on it being alive.
GameJournal::~GameJournal() {
    Game::PageGameplay::OnUpgradePanelOpened().Unsubscribe(_panelToken);
    Game::UpgradeSkillButton::OnChosen().Unsubscribe(_chosenToken);
    SmartUI::Page_SUI::OnStatusReached().Unsubscribe(_pageToken);
    _host.OnSceneLoaded.Unsubscribe(_sceneToken);
    Platform::Analytics::OnEvent().Unsubscribe(_analyticsToken);
    Game::PickupEvents::OnPlaced().Unsubscribe(_pickupPlacedToken);
    Game::PickupEvents::OnCollected().Unsubscribe(_pickupCollectedToken);
}

// The scene's line comes first, so the level state written by FollowLevel stands below the scene
// it belongs to.
void GameJournal::OnSceneLoaded(Platform::Scene& scene) {
    JournalLine::Write("sceneLoaded", {{"scene", scene.Name()}});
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
            JournalLine::Write("levelState", {{"state", Game::LevelStateName(level->CurrentLevelState())}});
        },
        level);
    // The subscription tells only of later changes; the state the level is already in has to be
    // written once by hand.
    JournalLine::Write("levelState", {{"state", Game::LevelStateName(level->CurrentLevelState())}});
    if (Game::CameraController* camera = level->CameraController()) {
        camera->OnShakePlayed.Subscribe(
            [](const char* shake) {
                JournalLine::Write("cameraShake", {{"shake", shake}});
            },
            camera);
    }
    // Comes before the check for a player, so that a level without one still has its waves
    // recorded.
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
                // The event carries no amount, so the line holds the health left after the hit,
                // not the damage.
                JournalLine::Write("heroHit", {{"health", health->CurrentHealth()}});
                if (health->IsDead()) {
                    JournalLine::Write("heroDeath");
                }
            },
            health);
    }
    if (Game::PlayerExperiences* experiences = player->Experiences()) {
        experiences->OnLevelUpEvent.Subscribe(
            [experiences] {
                // The new level is read back from the component when the event fires, as the event
                // itself brings no number.
                JournalLine::Write("levelUp", {{"level", experiences->Level()}});
            },
            player);
    }
    FollowHeroBody(*player);
}

// Follows the hero's ragdoll and skills. A hero without a skills controller still has the ragdoll
// recorded, as that listener is set first.
void GameJournal::FollowHeroBody(Game::Player& player) {
    Game::Player* hero = &player;
    hero->OnRagdolled.Subscribe(
        [hero] {
            JournalLine::Write("heroRagdolled", {{"parts", hero->RagdollPartCount()}});
        },
        hero);
    Game::SkillsController* controller = player.SkillsController();
    if (controller == nullptr) {
        return;
    }
    // Every skill found is subscribed to ahead of its activation, so the first one is not missed.
    // The loop runs once for each scene load: a skill added under the controller afterwards would
    // go unrecorded.
    for (Game::SkillBase* skill : controller->GetComponentsInChildren<Game::SkillBase>(true)) {
        skill->OnActivated.Subscribe([skill] { JournalLine::Write("skillActivated", SkillFields(*skill)); },
                                     skill);
    }
}

namespace {
// Keeps the height, unlike the autopilot's flat positions, and gives x, y, z in the same order as
// pickupPlaced.
nlohmann::json PositionOf(const Game::Enemy& enemy) {
    glm::vec3 p = enemy.GetTransform()->Position();
    return nlohmann::json::array({p.x, p.y, p.z});
}
} // namespace

// All five listeners are tied to the controller, so they end with it and a reloaded level does not
// write its lines twice. Those that need the power-up level capture the controller and ask it when
// the event fires.
void GameJournal::FollowWaves(Game::EnemiesController& waves) {
    Game::EnemiesController* source = &waves;
    waves.OnEnemySpawned.Subscribe(
        [source](Game::Enemy& enemy) {
            // Health and power-up level are taken at the moment of spawning, so each line shows
            // how strong the enemy was when it entered.
            JournalLine::Write("enemySpawned", {{"enemy", enemy.GetSceneObject()->Name()},
                                                {"health", enemy.Health()->CurrentHealth()},
                                                {"position", PositionOf(enemy)},
                                                {"powerUpLevel", source->PowerUpLevel()}});
        },
        source);
    waves.OnEnemyHitPlayer.Subscribe(
        [](Game::Enemy& enemy, float asked, float taken) {
            // Both amounts are kept because they can differ; the autopilot adds up only the damage
            // taken.
            JournalLine::Write(
                "enemyHitHero",
                {{"enemy", enemy.GetSceneObject()->Name()}, {"damageAsked", asked}, {"damageTaken", taken}});
        },
        source);
    waves.OnEnemyDied.Subscribe(
        [](Game::Enemy& enemy) {
            JournalLine::Write("enemyDied",
                               {{"enemy", enemy.GetSceneObject()->Name()}, {"position", PositionOf(enemy)}});
        },
        source);
    waves.OnEnemyVanished.Subscribe(
        [](Game::Enemy& enemy) {
            // A type apart from enemyDied lets a reader tell the two ways an enemy leaves; no
            // position is given here.
            JournalLine::Write("enemyVanished", {{"enemy", enemy.GetSceneObject()->Name()}});
        },
        source);
    waves.OnPowerUpLevelRaised.Subscribe(
        [source] {
            JournalLine::Write("powerUpLevel", {{"level", source->PowerUpLevel()}});
        },
        source);
}
