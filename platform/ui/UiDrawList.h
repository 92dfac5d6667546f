#pragma once

#include "platform/ui/UiMesh.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Texture2D;
class Transform;

// The interface of one frame as triangles in screen pixels, in drawing order, cut
// into batches that share a texture. It is built the same way with or without a
// GPU, so headless runs exercise everything but the draw calls.
class UiDrawList {
public:
    struct Batch {
        const Texture2D* texture; // null: plain colour
        size_t first;
        size_t count;
    };

    // Walks every canvas in drawing order.
    void Build();
    void Clear();

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<Batch>& Batches() const { return _batches; }
    int GraphicCount() const { return _graphics; }

private:
    void Visit(const Transform& t, float alpha);

    std::vector<UiVertex> _vertices;
    std::vector<Batch> _batches;
    UiMesh _mesh;
    int _graphics = 0;
};

} // namespace Platform
