/*
 * Turns a camera's field of view and a part's distance into a size in pixels, then picks the mesh
 * to draw at that size. The result of FocalPixels feeds ProjectedPixels, whose result feeds
 * Choose.
 */
#include "platform/render/LevelOfDetail.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <limits>

namespace Platform {

float LevelOfDetail::FocalPixels(float fieldOfViewDegrees, int viewportHeight) {
    // The clamp keeps the tangent finite and above zero. At 90 degrees and 1080 rows the result is
    // 540 / tan(45°) = 540.
    float half = glm::radians(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f)) * 0.5f;
    return static_cast<float>(std::max(viewportHeight, 1)) * 0.5f / std::tan(half);
}

float LevelOfDetail::ProjectedPixels(float radius, float distance, float focalPixels) {
    if (distance <= radius) {
        return std::numeric_limits<float>::infinity();
    }
    return 2 * radius * focalPixels / distance;
}

const Mesh* LevelOfDetail::Choose(const Mesh& mesh, float projectedPixels) {
    // Written as a negated comparison so that a NaN size is skipped too.
    if (!(projectedPixels >= SmallestPixels)) {
        return nullptr;
    }
    if (projectedPixels >= mesh.DetailPixels()) {
        return &mesh;
    }
    const Mesh* chosen = &mesh;
    // If no level is fine enough, the last usable one is kept.
    for (const auto& level : mesh.CoarserLevels()) {
        // A level whose material slots differ would colour the wrong parts.
        if (!level || level->SubmeshCount() != mesh.SubmeshCount()) {
            break;
        }
        chosen = level.get();
        if (projectedPixels >= level->DetailPixels()) {
            break;
        }
    }
    return chosen;
}

} // namespace Platform
