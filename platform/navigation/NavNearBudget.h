#pragma once

#include <vector>

namespace Platform {

// Keeps the agents that move every frame to the nearest few around the focus, so a horde
// packed around it costs the same per frame whatever its size: past the budget, the
// nearest agents keep the full rate and the rest of the ring takes turns like the agents
// farther out. Agents join the full rate within the budget's radius and leave it only
// beyond the radius of a share more agents, so an agent at the edge keeps its rate while
// its neighbours shuffle.
class NavNearBudget {
public:
    // The radii of a budget that does not bind.
    static constexpr float Unbounded = 1e30f;
    // Agents leave the full rate beyond the radius that holds one in this many more than
    // the budget.
    static constexpr int LeaveShare = 4;

    struct Bounds {
        float join = Unbounded;  // an agent within this comes to the full rate
        float leave = Unbounded; // an agent at the full rate beyond this leaves it
    };

    // 0 or less keeps no budget.
    explicit NavNearBudget(int budget) : _budget(budget) {}

    bool Enabled() const { return _budget > 0; }
    int Budget() const { return _budget; }
    // Starts a count; only agents within `reach` are counted: a budget radius beyond it
    // would change nothing.
    void Begin(float reach);
    void Count(float focusDistance) {
        if (focusDistance <= _reach) {
            _distances.push_back(focusDistance);
        }
    }
    // The radii of the agents counted since Begin.
    Bounds Measure();

private:
    // The distance of the rank-th nearest agent (1 the nearest); Unbounded when fewer are counted.
    float Nearest(int rank);

    int _budget;
    float _reach = 0;
    std::vector<float> _distances;
};

} // namespace Platform
