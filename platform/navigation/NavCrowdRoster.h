#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Platform {

// Who takes part in each of a frame's crowd steps, sorted in one walk over the crowd's
// records: a step then touches its own agents only, and a horde of thousands is not
// walked again for every step and for every switch of Detour's flags. Nothing that sorts
// an agent (its group, its distance as of its last move, the boundaries) changes between
// the steps of one frame.
struct NavCrowdRoster {
    // The near agents' step, then the turn in sight and the turn out of sight.
    static constexpr size_t Steps = 3;

    struct Step {
        int group = 0;            // NavFarScheduler::NoTurn: this frame has no such turn
        std::vector<int> movers;  // records of the agents that move, in record order
        std::vector<int> passive; // Detour slots of the neighbours that stand
    };

    std::array<Step, Steps> steps;
    std::vector<int> gliders; // records of the far agents that glide on meanwhile

    void Clear() {
        for (Step& s : steps) {
            s.movers.clear();
            s.passive.clear();
        }
        gliders.clear();
    }
};

} // namespace Platform
