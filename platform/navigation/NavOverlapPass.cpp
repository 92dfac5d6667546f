#include "platform/navigation/NavOverlapPass.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Each pass moves both agents of a pair this share of half their overlap, as Detour's do.
constexpr float ResolveFactor = 0.7f;
// A push this short (squared, 1 mm) leaves the agent where it is, off the mesh walk.
constexpr float MinPush2 = 1e-6f;

} // namespace

int NavOverlapPass::PassesFor(int framesPerTurn) {
    return std::clamp((framesPerTurn - 1) * PassesPerFrame, 0, MaxPasses);
}

void NavOverlapPass::Run(dtCrowd& crowd, dtNavMeshQuery& query, const std::vector<int>& slots, int passes) {
    if (passes <= 0 || slots.empty()) {
        return;
    }
    _push.resize(slots.size());
    _moved.assign(slots.size(), glm::vec3(0));
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const dtCrowdAgent* ag = crowd.getAgent(slots[i]);
            glm::vec3 push(0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = crowd.getAgent(ag->neis[j].idx);
                float dx = ag->npos[0] - nei->npos[0];
                float dz = ag->npos[2] - nei->npos[2];
                float reach = ag->params.radius + nei->params.radius;
                float dist2 = dx * dx + dz * dz;
                // Agents on one spot have no direction to part in; Detour's own passes
                // part them along their velocity.
                if (dist2 > reach * reach || dist2 < 1e-8f) {
                    continue;
                }
                float dist = std::sqrt(dist2);
                float pen = (reach - dist) * 0.5f * ResolveFactor / dist;
                push += glm::vec3(dx, 0, dz) * pen;
                w += 1;
            }
            _push[i] = w > 0 ? push / w : glm::vec3(0);
        }
        for (size_t i = 0; i < slots.size(); ++i) {
            float* p = crowd.getEditableAgent(slots[i])->npos;
            p[0] += _push[i].x;
            p[2] += _push[i].z;
            _moved[i] += _push[i];
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (_moved[i].x * _moved[i].x + _moved[i].z * _moved[i].z < MinPush2) {
            continue;
        }
        // The push may not take it through a wall: it walks there along the mesh, and
        // stays where it was when its corridor cannot take it.
        dtCrowdAgent* ag = crowd.getEditableAgent(slots[i]);
        ag->corridor.movePosition(ag->npos, &query, crowd.getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

} // namespace Platform
