#pragma once

#include "platform/core/Event.h"

namespace Platform {
class SceneHost;
class Scene;
} // namespace Platform
namespace Game {
class EnemiesController;
}

namespace Game {
class Player;
}

// Writes what happens in a run to the event file: scene loads, every level state
// change, analytics events, camera shakes, the hero's hits, level-ups, death and fall, the
// skills it takes, the upgrade panel's offers and choices, the pages shown and hidden,
// pickups placed and collected, and the enemies' spawns, punches, deaths, vanishings and
// power-ups, each with its frame and game time, so a headless run can be checked from outside.
class GameJournal {
public:
    explicit GameJournal(Platform::SceneHost& host);
    ~GameJournal();
    GameJournal(const GameJournal&) = delete;
    GameJournal& operator=(const GameJournal&) = delete;

private:
    void OnSceneLoaded(Platform::Scene& scene);
    void FollowLevel();
    void FollowHeroBody(Game::Player& player);
    void FollowWaves(Game::EnemiesController& waves);
    // The upgrade choice and the pages, heard through their types' own events.
    void FollowInterface();

    Platform::SceneHost& _host;
    Platform::EventToken _sceneToken;
    Platform::EventToken _analyticsToken;
    Platform::EventToken _pickupPlacedToken;
    Platform::EventToken _pickupCollectedToken;
    Platform::EventToken _panelToken;
    Platform::EventToken _chosenToken;
    Platform::EventToken _pageToken;
};
