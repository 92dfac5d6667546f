#pragma once

#include <glm/vec2.hpp>
#include <vector>

// What the autopilot sees around the hero, on the ground plane (x, z), and how it turns
// that into a direction for the stick: away from where enemies crowd along each way it
// could run, toward experience items and, when hurt, hearts, never into scenery. With a
// skill that hits, it keeps enemies at the distance that skill reaches instead of
// fleeing them: its skills only kill what comes near.
struct WorldView {
    glm::vec2 hero{0};
    // Units a second the hero has been seen to run.
    float heroSpeed = 5;
    // Health over its maximum, 0 to 1.
    float health = 1;
    // Units from the hero at which its skills hit best; 0 while none hits.
    float fightingRange = 0;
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
    // How close an enemy's crowd must be, in units, to weigh on a way; while fighting only
    // a touch counts, for the skills want the crowd near.
    static constexpr float DangerSpread = 2.5f;
    static constexpr float ContactSpread = 1.0f;
    // Of the look-ahead, the first steps in which enemies at fighting range count.
    static constexpr int EngageSteps = 2;
    // Enemies at fighting range count up to this many at a point: more is a crowd to cut
    // into, not a better fight.
    static constexpr float EngageCap = 3.0f;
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
    // How many enemies a run along `direction` keeps at the fighting range; 0 when not
    // fighting.
    static float Engagement(const WorldView& view, glm::vec2 direction);
};
