/*
 * Stores the points, widths and colours of a line and lists the component while it is enabled.
 * Points stay in whichever space they were given; WorldPositions converts them on request.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"

#include <algorithm>

namespace Platform {

void LineRenderer::Reflect(Fields& f) {
    f("positions", _positions);
    f("startWidth", _startWidth);
    f("endWidth", _endWidth);
    f("startColor", _startColor);
    f("endColor", _endColor);
    f("useWorldSpace", _useWorldSpace);
}

void LineRenderer::OnEnable() {
    ActiveList<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    ActiveList<LineRenderer>::Remove(this);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; shrinking drops points from the end.
    _positions.resize(static_cast<size_t>(std::max(0, count)));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as the origin, while SetPosition ignores it.
    return index >= 0 && index < PositionCount() ? _positions[index] : glm::vec3(0);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < PositionCount()) {
        _positions[index] = position;
    }
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (_useWorldSpace) {
        return _positions;
    }
    // Converted at each call, so the result follows the object's current transform and _positions
    // stays untouched.
    std::vector<glm::vec3> out;
    out.reserve(_positions.size());
    for (auto& p : _positions) {
        out.push_back(GetTransform()->TransformPoint(p));
    }
    return out;
}

} // namespace Platform
