#pragma once

#include <glm/vec3.hpp>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;

namespace Platform {

// Detour pushes overlapping agents apart a fixed few times an update, which undoes the
// overlap of one frame's walk into a packed neighbour. An agent that takes its turn every
// few frames walks that many frames' way into the pack at once, and the same few pushes
// leave it deeper inside each turn until the pack collapses into its target. These passes
// finish the job for the agents of one turn, against the neighbours Detour found for them,
// and then keep every agent pushed on the mesh.
class NavOverlapPass {
public:
    // Passes a turn gets for each frame it covers past the first, as many as Detour's own.
    static constexpr int PassesPerFrame = 4;
    // Enough for a turn in sight; agents out of sight that wait longer may overlap a little
    // more while nobody sees them.
    static constexpr int MaxPasses = 12;

    static int PassesFor(int framesPerTurn);

    // Pushes the agents of these slots apart over `passes` passes.
    void Run(dtCrowd& crowd, dtNavMeshQuery& query, const std::vector<int>& slots, int passes);

private:
    // Per agent of the turn: its push of the current pass, and of all passes so far.
    std::vector<glm::vec3> _push;
    std::vector<glm::vec3> _moved;
};

} // namespace Platform
