/*
 * Collects triangles as a flat vertex list, plus runs that say which stretch of it uses which
 * texture. SetTexture only notes the texture; Extend opens a run when vertices arrive, so a
 * texture without triangles leaves none.
 */
#include "platform/ui/UiMesh.h"

#include <cmath>

namespace Platform {

void UiMesh::Clear() {
    _vertices.clear();
    _runs.clear();
    _texture = nullptr;
}

void UiMesh::SetTexture(const Texture2D* texture) {
    _texture = texture;
}

// Call it after the vertices are stored, since the start is counted back from the end: 6 vertices
// plus a triangle in a new texture make 9, so the run starts at 9 - 3 = 6. Only the last run is
// compared, so textures A, B, A give three runs in drawing order.
void UiMesh::Extend(size_t count) {
    if (_runs.empty() || _runs.back().texture != _texture) {
        _runs.push_back({_texture, _vertices.size() - count, 0});
    }
    _runs.back().count += count;
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    Extend(3);
}

void UiMesh::AddQuad(const UiRect& r, const glm::vec4& uv, Color color) {
    UiVertex bl{r.min, {uv.x, uv.y}, color};
    UiVertex tl{{r.min.x, r.max.y}, {uv.x, uv.w}, color};
    UiVertex tr{r.max, {uv.z, uv.w}, color};
    UiVertex br{{r.max.x, r.min.y}, {uv.z, uv.y}, color};
    AddTriangle(bl, tl, tr);
    AddTriangle(bl, tr, br);
}

void UiMesh::Append(const UiMesh& other) {
    for (const Run& run : other._runs) {
        // The last run's texture stays current afterwards, so triangles added next sample it.
        _texture = run.texture;
        _vertices.insert(_vertices.end(), other._vertices.begin() + static_cast<std::ptrdiff_t>(run.first),
                         other._vertices.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
        Extend(run.count);
    }
}

float UiMesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < _vertices.size(); i += 3) {
        glm::vec2 a = _vertices[i].position, b = _vertices[i + 1].position, c = _vertices[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace Platform
