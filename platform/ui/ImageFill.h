#pragma once

#include "platform/math/Color.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRect.h"

#include <glm/vec4.hpp>

namespace Platform {

// The part of a rectangle that a fill amount shows, as triangles with texture
// coordinates cut to match, so a filled sprite shows its own pixels where it is shown.
class ImageFill {
public:
    // From the left (or, with fromEnd, the right) edge.
    static void Horizontal(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                           bool fromEnd);
    // From the bottom (or, with fromEnd, the top) edge.
    static void Vertical(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                         bool fromEnd);
    // A sweep around the centre starting at the bottom (origin 0), right (1), top (2)
    // or left (3) edge. Angles are measured across the rectangle as if it were square,
    // so a quarter fill always ends at a corner.
    static void Radial(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                       int origin, bool clockwise);
};

} // namespace Platform
