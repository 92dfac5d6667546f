#include "platform/navigation/NavCrowdMoveRequests.h"

#include "platform/navigation/NavLongestWaiting.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

// Agents whose long search may start in one update; the ones that waited longest go first.
constexpr int QueuedAtOnce = 8;
// The quick search towards a new target: this many iterations, this long a path.
constexpr int QuickIterations = 20;
constexpr int QuickPath = 32;

bool Steered(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

} // namespace

bool NavCrowdMoveRequests::Init(dtNavMesh* mesh) {
    _result.assign(MaxPath, 0);
    return _queue.init(MaxPath, QueueNodes, mesh);
}

void NavCrowdMoveRequests::Start(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query) {
    const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
    const dtPolyRef* path = ag.corridor.getPath();
    int npath = ag.corridor.getPathCount();
    float reqPos[3];
    dtPolyRef reqPath[QuickPath];
    int reqPathCount = 0;
    query.initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, filter);
    query.updateSlicedFindPath(QuickIterations, nullptr);
    // A replan keeps to the path it has where it can; a new target takes what the quick
    // search found.
    dtStatus status =
        ag.targetReplan ? query.finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, QuickPath)
                        : query.finalizeSlicedFindPath(reqPath, &reqPathCount, QuickPath);
    if (!dtStatusFailed(status) && reqPathCount > 0) {
        if (reqPath[reqPathCount - 1] != ag.targetRef) {
            // Part of the way: aim at the nearest point of the last polygon reached.
            status = query.closestPointOnPoly(reqPath[reqPathCount - 1], ag.targetPos, reqPos, nullptr);
            if (dtStatusFailed(status)) {
                reqPathCount = 0;
            }
        } else {
            dtVcopy(reqPos, ag.targetPos);
        }
    } else {
        reqPathCount = 0;
    }
    if (reqPathCount == 0) {
        dtVcopy(reqPos, ag.npos);
        reqPath[0] = path[0];
        reqPathCount = 1;
    }
    ag.corridor.setCorridor(reqPos, reqPath, reqPathCount);
    ag.boundary.reset();
    ag.partial = false;
    if (reqPath[reqPathCount - 1] == ag.targetRef) {
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        ag.targetReplanTime = 0.0;
    } else {
        // The rest of the way may be long, or not there at all: the queue searches it.
        ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    }
}

void NavCrowdMoveRequests::Merge(dtCrowdAgent& ag, dtNavMeshQuery& query) {
    const dtPolyRef* path = ag.corridor.getPath();
    int npath = ag.corridor.getPathCount();
    float targetPos[3];
    dtVcopy(targetPos, ag.targetPos);
    dtPolyRef* res = _result.data();
    int nres = 0;
    dtStatus status = _queue.getPathResult(ag.targetPathqRef, res, &nres, MaxPath);
    bool valid = !dtStatusFailed(status) && nres > 0;
    ag.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The search started where the corridor ended when it was asked for; the agent walked
    // on meanwhile, so the corridor so far goes in front of the result.
    if (valid && path[npath - 1] != res[0]) {
        valid = false;
    }
    if (valid) {
        if (npath > 1) {
            if ((npath - 1) + nres > MaxPath) {
                nres = MaxPath - (npath - 1);
            }
            std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<size_t>(nres));
            std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<size_t>(npath - 1));
            nres += npath - 1;
            // Drop the back-and-forth where the old path and the new one meet.
            for (int j = 0; j < nres; ++j) {
                if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                    std::memmove(res + (j - 1), res + (j + 1),
                                 sizeof(dtPolyRef) * static_cast<size_t>(nres - (j + 1)));
                    nres -= 2;
                    j -= 2;
                }
            }
        }
        if (res[nres - 1] != ag.targetRef) {
            float nearest[3];
            status = query.closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
            if (dtStatusSucceed(status)) {
                dtVcopy(targetPos, nearest);
            } else {
                valid = false;
            }
        }
    }
    if (valid) {
        ag.corridor.setCorridor(targetPos, res, nres);
        ag.boundary.reset();
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    } else {
        ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
    }
    ag.targetReplanTime = 0.0;
}

void NavCrowdMoveRequests::Finish(dtCrowd&, dtCrowdAgent& ag, dtNavMeshQuery& query) {
    dtStatus status = _queue.getRequestStatus(ag.targetPathqRef);
    if (dtStatusFailed(status)) {
        // The search failed: ask again while the target is still on the mesh.
        ag.targetPathqRef = DT_PATHQ_INVALID;
        ag.targetState = ag.targetRef != 0 ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
        ag.targetReplanTime = 0.0;
    } else if (dtStatusSucceed(status)) {
        Merge(ag, query);
    }
}

void NavCrowdMoveRequests::Update(dtCrowd& crowd, dtNavMeshQuery& query) {
    dtCrowdAgent* queue[QueuedAtOnce];
    int queued = 0;
    int slots = crowd.getAgentCount();
    for (int i = 0; i < slots; ++i) {
        dtCrowdAgent& ag = *crowd.getEditableAgent(i);
        if (!ag.active || ag.state == DT_CROWDAGENT_STATE_INVALID || !Steered(ag)) {
            continue;
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            Start(crowd, ag, query);
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) {
            queued = KeepLongestWaiting(&ag, queue, queued, QueuedAtOnce, &dtCrowdAgent::targetReplanTime);
        }
    }
    for (int i = 0; i < queued; ++i) {
        dtCrowdAgent& ag = *queue[i];
        ag.targetPathqRef = _queue.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                           ag.targetPos, crowd.getFilter(ag.params.queryFilterType));
        if (ag.targetPathqRef != DT_PATHQ_INVALID) {
            ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        }
    }
    _queue.update(QueueIterations);
    for (int i = 0; i < slots; ++i) {
        dtCrowdAgent& ag = *crowd.getEditableAgent(i);
        if (ag.active && ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
            Finish(crowd, ag, query);
        }
    }
}

} // namespace Platform
