/*
 * Places hearts around the hero from a pool, one for each interval waited. Awake repairs the
 * interval and builds the pool, and Start ties StartSpawning to the level's start event or calls
 * it directly if the level is already under way. From then on a single routine alternates between
 * waiting and SpawnHeart, which does nothing while the hero or the pool is absent.
 */
#include "game/enemies/HeartsSpawner.h"

#include "game/enemies/Heart.h"
#include "game/enemies/PickupEvents.h"
#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "game/player/Player.h"
#include "platform/core/Random.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Wait.h"

#include <glm/geometric.hpp>
#include <string>

namespace Game {

void HeartsSpawner::Reflect(Platform::Fields& f) {
    f("_heartTemplate", _heartTemplate);
    f("_spawnInterval", _spawnInterval);
}

void HeartsSpawner::Awake() {
    // Written as a negated comparison so that a NaN, which fails every comparison, is repaired
    // too.
    if (!(_spawnInterval >= MinSpawnInterval)) {
        LogWarning("_spawnInterval " + std::to_string(_spawnInterval) + " is below " +
                   std::to_string(MinSpawnInterval) + " seconds; using " +
                   std::to_string(DefaultSpawnInterval) + ".");
        _spawnInterval = DefaultSpawnInterval;
    }
    if (!_heartTemplate) {
        LogError("_heartTemplate is not set; no hearts are placed.");
        return;
    }
    _heartPool = std::make_unique<PoolMono<Heart>>(_heartTemplate.Get(), InitialCount, GetTransform(), true);
}

void HeartsSpawner::Start() {
    ILevelRun* level = ILevelRun::Current();
    if (level == nullptr) {
        LogError("there is no level to follow; no hearts are placed.");
        return;
    }
    level->LevelStarted().Subscribe(this, &HeartsSpawner::StartSpawning);
    // A level started before this first frame (a start in the frame the scene loaded)
    // would otherwise never get a heart.
    const ILevelState* state = ILevelState::Current();
    if (state != nullptr && state->CurrentLevelState() != ELevelState::Start) {
        StartSpawning();
    }
}

void HeartsSpawner::StartSpawning() {
    // A second start must not double the rate.
    StopRoutine(_spawning);
    _spawning = StartRoutine(SpawnLoop());
}

Platform::Routine HeartsSpawner::SpawnLoop() {
    while (true) {
        // The wait comes first, so with an interval of 30 the hearts fall due at about 30, 60 and
        // 90 seconds, not at the start.
        co_await Platform::Wait::Seconds(_spawnInterval);
        SpawnHeart();
    }
}

void HeartsSpawner::SpawnHeart() {
    ILevelRun* level = ILevelRun::Current();
    Player* hero = level != nullptr ? level->Hero() : nullptr;
    // Only this turn is skipped; the loop goes on and tries again after the next interval.
    if (hero == nullptr || !_heartPool) {
        return;
    }
    Heart* heart = _heartPool->GetFreeElement();
    if (heart == nullptr) {
        return;
    }
    glm::vec3 u = Platform::Random::InsideUnitSphere();
    // Dropping the height and normalizing puts the heart on a circle around the hero. For example,
    // u = (0.3, 0.8, 0.4) has a flat length of 0.5 and gives the direction (0.6, 0, 0.8), so the
    // heart lies at an offset of (1.8, 1, 2.4).
    glm::vec3 flat(u.x, 0, u.z);
    float length = glm::length(flat);
    // A nearly vertical draw has no usable direction and would divide by almost zero; the heart
    // then appears straight above the hero's position.
    glm::vec3 direction = length > 0.00001f ? flat / length : glm::vec3(0);
    glm::vec3 position =
        hero->GetTransform()->Position() + SpawnDistance * direction + glm::vec3(0, SpawnHeight, 0);
    heart->GetTransform()->SetPosition(position);
    heart->GetSceneObject()->SetActive(true);
    PickupEvents::OnPlaced().Raise(EPickupKind::Heart, heart->HealthValue(), position);
}

} // namespace Game
