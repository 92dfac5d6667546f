#pragma once

#include "game/enemies/PoolMono.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"

#include <memory>
#include <string_view>

namespace Platform {
class Fields;
}

namespace Game {

class Heart;

// Places a heart near the hero every interval of play, from the level's start on, for as
// long as the level lives (a lost level goes on getting hearts nobody collects).
class HeartsSpawner : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "HeartsSpawner";
    static constexpr int InitialCount = 5;
    static constexpr float DefaultSpawnInterval = 30;
    // Shorter intervals would fill the arena with hearts each frame; authored values
    // below it are a slip, repaired to the default.
    static constexpr float MinSpawnInterval = 0.1f;
    // Horizontal distance from the hero and height above its feet of a new heart.
    static constexpr float SpawnDistance = 3;
    static constexpr float SpawnHeight = 1;

    float SpawnInterval() const { return _spawnInterval; }
    PoolMono<Heart>* Hearts() const { return _heartPool.get(); }

    void StartSpawning();

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine SpawnLoop();
    void SpawnHeart();

    Platform::Ref<Heart> _heartTemplate;
    float _spawnInterval = DefaultSpawnInterval;
    std::unique_ptr<PoolMono<Heart>> _heartPool;
    Platform::RoutineHandle _spawning;
};

} // namespace Game
