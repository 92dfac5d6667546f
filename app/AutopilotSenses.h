#pragma once

#include "AutopilotSteering.h"

#include <vector>

class HordeSight;

namespace Game {
class Player;
}

// What the autopilot can see of the arena around the hero, as a player sees it on the
// screen: the enemies near it, the pickups lying about, the scenery in the way.
class AutopilotSenses {
public:
    // Units around the hero that the autopilot looks at, about what the camera shows.
    static constexpr float SightRadius = 20.0f;
    // The nearest enemies it weighs; farther ones in a big horde change no choice, and
    // weighing them all would cost more than the frame it steers.
    static constexpr size_t NearestEnemies = 48;
    // How far along each way scenery counts as in the way.
    static constexpr float ObstacleDistance = 5.0f;

    // The hero's place and health, and the living enemies near it, as `sight` finds them.
    static WorldView Look(const Game::Player& hero, HordeSight& sight);
    // Experience items and hearts near the hero, into `view`.
    static void LookForPickups(const Game::Player& hero, WorldView& view);
    // For each of the steering's directions, whether scenery stands close that way.
    static std::vector<bool> Obstacles(const Game::Player& hero);
};
