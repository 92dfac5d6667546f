/*
 * Follows the level's state and turns it into waves of pooled enemies around the hero. Initialize
 * builds the pool and subscribes; Gameplay then starts two routines, one spawning and one raising
 * the power-up level that sets the health of later spawns. A spawn draws a position, takes a pool
 * element, prepares it and announces it. Events of the pooled enemies are relayed through this
 * object, so listeners need not subscribe to each enemy. A win or loss ends both routines and
 * halts the active enemies.
 */
#include "game/enemies/EnemiesController.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyLayers.h"
#include "game/enemies/SpawnRing.h"
#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

#include <string>

namespace Game {

void EnemiesController::Reflect(Platform::Fields& f) {
    f("_enemyData", _enemyData);
    f("_minRadius", _minRadius);
    f("_maxRadius", _maxRadius);
}

// The pool is made before the subscription, so a state change finds it in place if it could be
// built.
void EnemiesController::Initialize() {
    CreateEnemiesPool();
    if (ILevelRun* level = ILevelRun::Current()) {
        level->LevelStateChanged().Subscribe(this, &EnemiesController::OnLevelStateChanged);
    } else {
        LogError("there is no level to follow; the waves never start.");
    }
}

// Without data or a template _enemyPool stays null, which is why the other methods test it before
// use.
void EnemiesController::CreateEnemiesPool() {
    Enemy* original = _enemyData ? _enemyData->EnemyOne().EnemyTemplate.Get() : nullptr;
    if (original == nullptr) {
        LogError(_enemyData ? "_enemyData has no EnemyTemplate; no enemy is spawned."
                            : "_enemyData is not set; no enemy is spawned.");
        return;
    }
    EnemyLayers::Apply(original->GetSceneObject()->Layer());
    Platform::SceneObject* container = Platform::SceneObject::Create("[Enemy pool]", GetTransform());
    _enemyPool = std::make_unique<PoolMono<Enemy>>(original, InitialEnemies, container->GetTransform(), true);
    FollowNewClones();
}

void EnemiesController::Update() {
    // Navigation spends its effort near where the player looks: the hero.
    Platform::NavigationWorld* navigation = Platform::NavigationWorld::Current();
    ILevelRun* level = ILevelRun::Current();
    Game::Player* hero = level != nullptr ? level->Hero() : nullptr;
    if (navigation != nullptr && hero != nullptr) {
        navigation->SetFocus(hero->GetTransform()->Position());
    }
}

void EnemiesController::OnLevelStateChanged() {
    const ILevelState* level = ILevelState::Current();
    if (level == nullptr) {
        return;
    }
    ELevelState state = level->CurrentLevelState();
    if (state == ELevelState::Gameplay) {
        TryStartWave();
    }
    // Spawning ends first, so the enemies stopped and animated below are the last ones the waves
    // placed.
    if (state == ELevelState::Win || state == ELevelState::Lose) {
        StopWave();
        EnemiesStopMoving();
        if (_enemyPool) {
            for (Enemy* enemy : _enemyPool->GetActiveElements()) {
                enemy->VictoryAnimation();
            }
        }
    }
}

// The flag is set in SpawnWaveRoutine, not here; once that has begun, a further Gameplay, such as
// after a pause, starts no second pair of routines.
void EnemiesController::TryStartWave() {
    if (_waveStarted) {
        return;
    }
    StartRoutine(SpawnWaveRoutine());
    StartRoutine(PowerUpInterval());
}

void EnemiesController::StopWave() {
    if (!_waveStarted) {
        return;
    }
    // Ends the spawning and the power-up routine together, as neither loop has an exit of its own.
    StopAllRoutines();
    _waveStarted = false;
}

void EnemiesController::EnemiesStopMoving() {
    if (!_enemyPool) {
        return;
    }
    for (Enemy* enemy : _enemyPool->GetActiveElements()) {
        if (Game::EnemyControlAI* ai = enemy->EnemyControlAI()) {
            ai->Stop();
        }
    }
}

// Spawns before it waits, so attempts fall at about 0, 1 and 2 seconds. A failed attempt is not
// made up for; the next turn simply tries again.
Platform::Routine EnemiesController::SpawnWaveRoutine() {
    _waveStarted = true;
    while (true) {
        SpawnEnemies();
        co_await Platform::Wait::Seconds(SpawnInterval);
    }
}

// Waits before it raises, so the level stays 0 for the whole first interval. With an interval of
// 30 it becomes 1 at 30 seconds and 2 at 60. The event follows the increment, so listeners read
// the new level.
Platform::Routine EnemiesController::PowerUpInterval() {
    while (true) {
        co_await Platform::Wait::Seconds(_enemyData ? _enemyData->PowerUpInterval() : 30.0);
        _powerUpLevel += 1;
        OnPowerUpLevelRaised.Raise();
    }
}

// Returns false if there is no pool, hero, ring position or free element. The position is drawn
// before an element is taken, so a missed ring leaves the pool untouched.
bool EnemiesController::SpawnEnemies() {
    ILevelRun* level = ILevelRun::Current();
    Game::Player* hero = level != nullptr ? level->Hero() : nullptr;
    if (!_enemyPool || hero == nullptr) {
        return false;
    }
    std::optional<glm::vec3> position =
        SpawnRing::Draw(hero->GetTransform()->Position(), _minRadius, _maxRadius);
    if (!position) {
        if (!_reportedMiss) {
            LogWarning("no point of the navigation mesh lies " + std::to_string(_minRadius) + " to " +
                       std::to_string(_maxRadius) + " units from the hero after " +
                       std::to_string(SpawnRing::MaxDraws) +
                       " draws; enemies are not spawned until one does.");
            _reportedMiss = true;
        }
        return false;
    }
    // A landed draw rearms the warning, so the next stretch of misses is reported once more.
    _reportedMiss = false;
    Enemy* enemy = _enemyPool->GetFreeElement();
    if (enemy == nullptr) {
        return false;
    }
    // The pool may have cloned to serve this request; the new clone needs its relays before anyone
    // hears of it.
    FollowNewClones();
    // _enemyData needs no check here: the pool exists only if the data supplied its template.
    enemy->Health()->SetHealth(_enemyData->GetHealthByPowerUps(_powerUpLevel));
    if (Game::EnemyControlAI* ai = enemy->EnemyControlAI()) {
        ai->SetPosition(*position);
        ai->Move();
    }
    OnEnemySpawned.Raise(*enemy);
    return true;
}

// Misses are not retried: 10 asked with 3 failed attempts returns 7. A count of zero or less
// places none.
int EnemiesController::SpawnHorde(int count) {
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        placed += SpawnEnemies() ? 1 : 0;
    }
    return placed;
}

// Subscribes to each pool element once, by resuming at _followed. After the first 25 clones it
// stands at 25; if the pool grows to 26, only index 25 is handled.
void EnemiesController::FollowNewClones() {
    while (_followed < _enemyPool->Pool().size()) {
        if (Enemy* added = _enemyPool->Pool()[_followed].Get()) {
            Follow(*added, _followed);
        }
        // Advances past an empty reference too, or the loop would never end.
        ++_followed;
    }
}

void EnemiesController::Follow(Enemy& enemy, size_t index) {
    // Numbered, so logs and event files can tell the enemies apart.
    Enemy* original = _enemyPool->Prefab();
    if (original != nullptr) {
        enemy.GetSceneObject()->SetName(original->GetSceneObject()->Name() + " " + std::to_string(index));
    }
    // The relays hold a Ref rather than the enemy itself, so an event whose enemy is gone is
    // dropped instead of touching a dead object.
    Platform::Ref<Enemy> ref(&enemy);
    enemy.OnHitPlayer.Subscribe(
        [this, ref](float asked, float taken) {
            if (Enemy* e = ref.Get()) {
                OnEnemyHitPlayer.Raise(*e, asked, taken);
            }
        },
        this);
    enemy.OnDied.Subscribe(
        [this, ref] {
            if (Enemy* e = ref.Get()) {
                OnEnemyDied.Raise(*e);
            }
        },
        this);
    enemy.OnVanished.Subscribe(
        [this, ref] {
            if (Enemy* e = ref.Get()) {
                OnEnemyVanished.Raise(*e);
            }
        },
        this);
}

} // namespace Game
