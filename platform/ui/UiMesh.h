#pragma once

#include "platform/math/Color.h"
#include "platform/ui/UiRect.h"

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Platform {

class Texture2D;

struct UiVertex {
    glm::vec2 position; // local units of the element, or pixels once drawn
    glm::vec2 uv;
    Color color;
};

// Triangles of one element, in runs that share a texture (null: plain colour).
class UiMesh {
public:
    struct Run {
        const Texture2D* texture;
        size_t first;
        size_t count;
    };

    void Clear();
    // Following triangles sample this texture.
    void SetTexture(const Texture2D* texture);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // uv is (u0, v0, u1, v1) for the lower-left and upper-right corners.
    void AddQuad(const UiRect& rect, const glm::vec4& uv, Color color);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    std::vector<UiVertex>& Vertices() { return _vertices; }
    const std::vector<Run>& Runs() const { return _runs; }
    // Appends another mesh's triangles, with their textures.
    void Append(const UiMesh& other);
    // Area covered by the triangles (overlaps counted twice); for checks of filled shapes.
    float Area() const;

private:
    void Extend(size_t count);

    std::vector<UiVertex> _vertices;
    std::vector<Run> _runs;
    const Texture2D* _texture = nullptr;
};

} // namespace Platform
