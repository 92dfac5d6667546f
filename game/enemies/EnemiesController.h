#pragma once

#include "game/enemies/Enemy.h"
#include "game/enemies/PoolMono.h"
#include "game/level/IInitializable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Platform {
class Fields;
}

namespace Game {

class EnemyData;

// Spawns the level's enemies: one per second of play on a ring around the hero, each
// with more health the longer the level has run. The waves start with the first
// Gameplay and stop for good when the level ends; every enemy still standing then
// stops and celebrates.
class EnemiesController : public Platform::Behaviour, public IInitializable {
public:
    // Enemies the pool clones up front, so the first minute of play clones none.
    static constexpr int InitialEnemies = 25;
    // Seconds of play between two spawns.
    static constexpr double SpawnInterval = 1;

    void Initialize() override;

    int PowerUpLevel() const { return _powerUpLevel; }
    bool WaveStarted() const { return _waveStarted; }
    // Null until Initialize.
    const PoolMono<Enemy>* Pool() const { return _enemyPool.get(); }

    // Places `count` enemies on the ring at once, the way the waves place each one;
    // for demos and measuring. Returns how many were placed.
    int SpawnHorde(int count);

    // Raised for each placed enemy, after it got its health and position.
    Platform::Event<Enemy&> OnEnemySpawned;
    Platform::Event<Enemy&, float, float> OnEnemyHitPlayer; // damage asked, damage taken
    Platform::Event<Enemy&> OnEnemyDied;
    Platform::Event<Enemy&> OnEnemyVanished;
    Platform::Event<> OnPowerUpLevelRaised;

    void Reflect(Platform::Fields& f) override;

protected:
    void Update() override;

private:
    void CreateEnemiesPool();
    void OnLevelStateChanged();
    void TryStartWave();
    void StopWave();
    void EnemiesStopMoving();
    bool SpawnEnemies();
    void FollowNewClones();
    void Follow(Enemy& enemy, size_t index);
    Platform::Routine SpawnWaveRoutine();
    Platform::Routine PowerUpInterval();

    std::shared_ptr<EnemyData> _enemyData;
    float _minRadius = 30;
    float _maxRadius = 90;
    std::unique_ptr<PoolMono<Enemy>> _enemyPool;
    int _powerUpLevel = 0;
    bool _waveStarted = false;
    // Pool elements whose events are relayed; the pool only ever appends.
    size_t _followed = 0;
    // The ring was missed; said once until a spawn lands again.
    bool _reportedMiss = false;
};

} // namespace Game
