#pragma once

#include "AutopilotSteering.h"

#include <vector>

namespace Game {
class Player;
}

// What the autopilot can see of the arena around the hero: the enemies, pickups and
// scenery a physics query finds near it, as a player sees them on the screen.
class AutopilotSenses {
public:
    // Units around the hero that the autopilot looks at, about what the camera shows.
    static constexpr float SightRadius = 25.0f;
    // How far along each way scenery counts as in the way.
    static constexpr float ObstacleDistance = 5.0f;

    static WorldView Look(const Game::Player& hero);
    // For each of the steering's directions, whether scenery stands close that way.
    static std::vector<bool> Obstacles(const Game::Player& hero);
};
