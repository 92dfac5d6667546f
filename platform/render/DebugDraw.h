#pragma once

#include "platform/math/Color.h"
#include "platform/render/RenderBackend.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

// Wire shapes for development, drawn on top of the frame they were asked for (or for
// `seconds` of unscaled time) and then forgotten.
class DebugDraw {
public:
    static void Line(const glm::vec3& a, const glm::vec3& b, Color color = Color::White(), float seconds = 0);
    static void WireSphere(const glm::vec3& centre, float radius, Color color = Color::White(),
                           float seconds = 0);
    static void WireBox(const glm::vec3& centre, const glm::vec3& size, Color color = Color::White(),
                        float seconds = 0);

    // Line vertices (pairs) of everything pending.
    static const std::vector<ColorVertex>& Vertices();
    // Called by the renderer once a frame is drawn: drops what has had its time.
    static void EndFrame(double unscaledNow);
    static void Clear();
    static size_t LineCount();

    // Beyond this many pending lines new ones are dropped (with one warning), so a
    // forgotten per-frame call without a renderer cannot eat memory.
    static constexpr size_t MaxLines = 200000;
};

} // namespace Platform
