#pragma once

#include <glm/vec2.hpp>
#include <vector>

// What the autopilot sees around the hero, on the ground plane (x, z), and how it turns
// that into a direction for the stick: away from where enemies crowd along each way it
// could run, toward experience items and, when hurt, hearts, never into scenery.
struct WorldView {
    glm::vec2 hero{0};
    // Units a second the hero has been seen to run.
    float heroSpeed = 5;
    // Health over its maximum, 0 to 1.
    float health = 1;
    std::vector<glm::vec2> enemies;
    std::vector<glm::vec2> experience;
    std::vector<glm::vec2> hearts;
};

class AutopilotSteering {
public:
    // The ways the hero is tried along, evenly around the circle.
    static constexpr int Directions = 16;
    // Seconds ahead each way is followed, in a few steps, to see what it runs into.
    static constexpr float LookAheadSeconds = 1.6f;
    static constexpr int LookAheadSteps = 4;
    // How close an enemy's crowd must be, in units, to weigh on a way.
    static constexpr float DangerSpread = 2.5f;
    // Below this share of its health the hero goes for hearts.
    static constexpr float HurtBelow = 0.6f;
    // Distance from the arena's centre beyond which the hero is drawn back in, before
    // the walls stop it.
    static constexpr float ComfortRadius = 22.0f;

    // `blocked[i]` is true when scenery lies close along direction i.
    static glm::vec2 Choose(const WorldView& view, const std::vector<bool>& blocked, glm::vec2 previous);
    static glm::vec2 DirectionAt(int index);
    // How much enemy crowd a run along `direction` passes through; 0 is none.
    static float Danger(const WorldView& view, glm::vec2 direction);
};
