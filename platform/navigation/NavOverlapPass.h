#pragma once

#include <glm/vec2.hpp>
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
    // The passes run on a copy of the positions involved, side by side: Detour's agents
    // lie hundreds of bytes apart, and every pass would visit each neighbour again.
    void Gather(dtCrowd& crowd, const std::vector<int>& slots);
    void Pass();

    // Per agent involved (the turn's own first, in order, then the neighbours that stand):
    // its position on the ground and its radius.
    std::vector<glm::vec2> _position;
    std::vector<float> _radius;
    // The neighbours of turn agent i are _neighbours[_first[i]] up to _first[i + 1].
    std::vector<int> _first;
    std::vector<int> _neighbours;
    std::vector<int> _slotOf; // per agent involved, its Detour slot
    // Per Detour slot: where it is among the agents involved, -1 when it is not.
    std::vector<int> _involved;
    // Per agent of the turn: its push of the current pass, and of all passes so far.
    std::vector<glm::vec2> _push;
    std::vector<glm::vec2> _moved;
};

} // namespace Platform
