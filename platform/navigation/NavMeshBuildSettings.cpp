/*
 * Names the bake settings for reflection and checks them, stopping at the first rule broken and
 * returning its message.
 */
#include "platform/navigation/NavMeshBuildSettings.h"

#include "platform/reflect/Fields.h"

#include <cmath>

namespace Platform {

void NavMeshBuildSettings::Reflect(Fields& f) {
    f("agentRadius", agentRadius);
    f("agentHeight", agentHeight);
    f("agentMaxClimb", agentMaxClimb);
    f("agentMaxSlope", agentMaxSlope);
    f("cellSize", cellSize);
    f("cellHeight", cellHeight);
}

const char* NavMeshBuildSettings::Problem() const {
    // Infinity and NaN are refused along with zero and negative values.
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(cellSize) || !positive(cellHeight)) {
        return "the cell size and cell height must be above 0";
    }
    // The negated form also catches NaN, which a plain "below 0" test would let through.
    if (!positive(agentHeight) || !(agentRadius >= 0) || !(agentMaxClimb >= 0)) {
        return "the agent height must be above 0 and its radius and climb not below 0";
    }
    // 0 is accepted and 90 is not.
    if (!(agentMaxSlope >= 0 && agentMaxSlope < 90)) {
        return "the agent's maximum slope must lie between 0 and 90 degrees";
    }
    return nullptr;
}

} // namespace Platform
