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

void NavOverlapPass::Gather(dtCrowd& crowd, const std::vector<int>& slots) {
    _involved.resize(std::max(_involved.size(), static_cast<size_t>(crowd.getAgentCount())), -1);
    _position.clear();
    _radius.clear();
    _slotOf.clear();
    auto involve = [this, &crowd](int slot) {
        if (_involved[slot] < 0) {
            const dtCrowdAgent* ag = crowd.getAgent(slot);
            _involved[slot] = static_cast<int>(_position.size());
            _position.emplace_back(ag->npos[0], ag->npos[2]);
            _radius.push_back(ag->params.radius);
            _slotOf.push_back(slot);
        }
        return _involved[slot];
    };
    for (int slot : slots) {
        involve(slot);
    }
    _first.clear();
    _neighbours.clear();
    for (int slot : slots) {
        _first.push_back(static_cast<int>(_neighbours.size()));
        const dtCrowdAgent* ag = crowd.getAgent(slot);
        for (int j = 0; j < ag->nneis; ++j) {
            _neighbours.push_back(involve(ag->neis[j].idx));
        }
    }
    _first.push_back(static_cast<int>(_neighbours.size()));
}

void NavOverlapPass::Pass() {
    size_t turn = _push.size();
    for (size_t i = 0; i < turn; ++i) {
        glm::vec2 push(0);
        float w = 0;
        for (int k = _first[i]; k < _first[i + 1]; ++k) {
            int j = _neighbours[k];
            float dx = _position[i].x - _position[j].x;
            float dz = _position[i].y - _position[j].y;
            float reach = _radius[i] + _radius[j];
            float dist2 = dx * dx + dz * dz;
            // Agents on one spot have no direction to part in; Detour's own passes
            // part them along their velocity.
            if (dist2 > reach * reach || dist2 < 1e-8f) {
                continue;
            }
            float dist = std::sqrt(dist2);
            float pen = (reach - dist) * 0.5f * ResolveFactor / dist;
            push += glm::vec2(dx, dz) * pen;
            w += 1;
        }
        _push[i] = w > 0 ? push / w : glm::vec2(0);
    }
    for (size_t i = 0; i < turn; ++i) {
        _position[i] += _push[i];
        _moved[i] += _push[i];
    }
}

void NavOverlapPass::Run(dtCrowd& crowd, dtNavMeshQuery& query, const std::vector<int>& slots, int passes) {
    if (passes <= 0 || slots.empty()) {
        return;
    }
    Gather(crowd, slots);
    _push.resize(slots.size());
    _moved.assign(slots.size(), glm::vec2(0));
    for (int pass = 0; pass < passes; ++pass) {
        Pass();
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        dtCrowdAgent* ag = crowd.getEditableAgent(slots[i]);
        ag->npos[0] = _position[i].x;
        ag->npos[2] = _position[i].y;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (_moved[i].x * _moved[i].x + _moved[i].y * _moved[i].y < MinPush2) {
            continue;
        }
        // The push may not take it through a wall: it walks there along the mesh, and
        // stays where it was when its corridor cannot take it.
        dtCrowdAgent* ag = crowd.getEditableAgent(slots[i]);
        ag->corridor.movePosition(ag->npos, &query, crowd.getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    for (int slot : _slotOf) {
        _involved[slot] = -1;
    }
}

} // namespace Platform
