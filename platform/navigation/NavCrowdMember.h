#pragma once

#include "platform/navigation/NavFarScheduler.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace Platform {

class NavAgent;
class Transform;

// The crowd's record of one of its agents. The fields the per-frame passes read come
// first, side by side: thousands of agents are walked several times a frame, and a walk
// over the agents themselves (and Detour's, a cache line apart each) stops fitting the
// cache somewhere past two thousand. The agent's errand follows; the agent reads it
// through its crowd.
struct NavCrowdMember {
    // The slot of an agent that is not on the mesh.
    static constexpr int NotPlaced = -1;

    NavAgent* agent = nullptr;
    Transform* transform = nullptr;
    uint64_t writtenVersion = 0; // of the transform, as the crowd last moved it
    int slot = NotPlaced;        // in Detour's crowd
    int farGroup = NavFarScheduler::NearGroup;
    float focusDistance = 0; // as of its last move
    unsigned moves = 0;

    glm::vec3 requested{0}; // the destination the crowd last steered towards
    glm::vec3 velocity{0};
    bool hasRequest = false; // Detour steers towards `requested`
    bool queued = false;     // waits in the path-request queue
    bool holding = false;    // within the stopping distance, target released

    bool IsPlaced() const { return slot != NotPlaced; }
};

} // namespace Platform
