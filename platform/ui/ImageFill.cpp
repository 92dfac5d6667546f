#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// A point of the square [-1, 1]^2 mapped into the rectangle, with its uv.
UiVertex At(glm::vec2 unit, const UiRect& rect, const glm::vec4& uv, Color color) {
    glm::vec2 f = (unit + 1.0f) * 0.5f;
    return {rect.min + rect.Size() * f, {uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y}, color};
}

glm::vec2 OnSquare(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
} // namespace

namespace {
// A fill along one axis: the rectangle and its texture coordinates are cut at the same fraction.
void Linear(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount, bool fromEnd,
            int axis) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    UiRect r = rect;
    glm::vec4 u = uv;
    int uvMin = axis, uvMax = axis + 2; // (x, y) and (z, w) hold the low and high corners
    float length = (rect.max[axis] - rect.min[axis]) * amount;
    float span = (uv[uvMax] - uv[uvMin]) * amount;
    if (fromEnd) {
        r.min[axis] = rect.max[axis] - length;
        u[uvMin] = uv[uvMax] - span;
    } else {
        r.max[axis] = rect.min[axis] + length;
        u[uvMax] = uv[uvMin] + span;
    }
    mesh.AddQuad(r, u, color);
}
} // namespace

void ImageFill::Horizontal(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                           bool fromEnd) {
    Linear(mesh, rect, uv, color, amount, fromEnd, 0);
}

void ImageFill::Vertical(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                         bool fromEnd) {
    Linear(mesh, rect, uv, color, amount, fromEnd, 1);
}

void ImageFill::Radial(UiMesh& mesh, const UiRect& rect, const glm::vec4& uv, Color color, float amount,
                       int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    static constexpr float Starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
    float start = Starts[std::clamp(origin, 0, 3)];
    float direction = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * Pi;

    // The outline runs from the start edge through every corner the sweep passes.
    std::vector<float> offsets{0};
    for (int k = 0; k < 4; ++k) {
        float corner = Pi / 4 + k * Pi / 2;
        float offset = std::fmod((corner - start) * direction + 4 * Pi, 2 * Pi);
        if (offset > 0 && offset < sweep) {
            offsets.push_back(offset);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);

    UiVertex centre = At({0, 0}, rect, uv, color);
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        UiVertex a = At(OnSquare(start + direction * offsets[i]), rect, uv, color);
        UiVertex b = At(OnSquare(start + direction * offsets[i + 1]), rect, uv, color);
        mesh.AddTriangle(centre, a, b);
    }
}

} // namespace Platform
