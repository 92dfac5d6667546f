#pragma once

#include <DetourNavMesh.h>
#include <DetourPathQueue.h>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace Platform {

// Turns the crowd's move requests into corridors, one agent after another: a short search
// towards the target at once, and the long ones through a queue that spreads its
// iterations over the updates. The queue's order decides which agent waits, so this part
// of an update stays on one thread.
class NavCrowdMoveRequests {
public:
    // The longest corridor an agent keeps, in polygons.
    static constexpr int MaxPath = 256;
    // The queue's search room, and its iterations an update.
    static constexpr int QueueNodes = 4096;
    static constexpr int QueueIterations = 100;

    bool Init(dtNavMesh* mesh);
    // Walks every slot of the crowd's pool in order; `query` does the quick searches.
    void Update(dtCrowd& crowd, dtNavMeshQuery& query);

private:
    void Start(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query);
    void Finish(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query);
    void Merge(dtCrowdAgent& ag, dtNavMeshQuery& query);

    dtPathQueue _queue;
    std::vector<dtPolyRef> _result;
};

} // namespace Platform
