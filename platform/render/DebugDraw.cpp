/*
 * Collects coloured line segments in one process-wide store until their time has passed. Spheres
 * and boxes are broken down into calls of Line, so its limit and expiry cover them too. Line i
 * owns vertices 2i and 2i + 1 and expiry i, and whatever changes one list must keep the other in
 * step.
 */
#include "platform/render/DebugDraw.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Platform {

namespace {
struct State {
    std::vector<ColorVertex> vertices;
    std::vector<double> expiry; // per line
    bool warned = false;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void DebugDraw::Line(const glm::vec3& a, const glm::vec3& b, Color color, float seconds) {
    State& s = S();
    if (s.expiry.size() >= MaxLines) {
        if (!s.warned) {
            s.warned = true;
            Log::Warning("DebugDraw: too many pending lines; further ones are dropped");
        }
        return;
    }
    glm::vec4 c = color.ToVec4();
    s.vertices.push_back({a, c});
    s.vertices.push_back({b, c});
    // A negative duration counts as 0. Such a line expires at the present time, and EndFrame keeps
    // only later expiries, so it goes at the end of this frame.
    s.expiry.push_back(Time::UnscaledTime() + std::max(0.0f, seconds));
}

void DebugDraw::WireSphere(const glm::vec3& centre, float radius, Color color, float seconds) {
    constexpr int Segments = 24;
    // One circle around each axis, so a sphere takes 3 x 24 = 72 lines of the limit.
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < Segments; ++i) {
            float a0 = 2 * glm::pi<float>() * static_cast<float>(i) / Segments;
            float a1 = 2 * glm::pi<float>() * static_cast<float>(i + 1) / Segments;
            auto point = [&](float a) {
                glm::vec3 p(0);
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return centre + p;
            };
            Line(point(a0), point(a1), color, seconds);
        }
    }
}

void DebugDraw::WireBox(const glm::vec3& centre, const glm::vec3& size, Color color, float seconds) {
    glm::vec3 h = size * 0.5f;
    auto corner = [&](int i) {
        return centre + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one gives each of the 12 edges once: corner 0
            // joins 1, 2 and 4, while corner 7 starts none.
            if ((i & bit) == 0) {
                Line(corner(i), corner(i | bit), color, seconds);
            }
        }
    }
}

const std::vector<ColorVertex>& DebugDraw::Vertices() {
    return S().vertices;
}

void DebugDraw::EndFrame(double unscaledNow) {
    State& s = S();
    // Compacts in place and in order; kept never passes i, so no unread line is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < s.expiry.size(); ++i) {
        if (s.expiry[i] > unscaledNow) {
            s.expiry[kept] = s.expiry[i];
            s.vertices[kept * 2] = s.vertices[i * 2];
            s.vertices[kept * 2 + 1] = s.vertices[i * 2 + 1];
            ++kept;
        }
    }
    s.expiry.resize(kept);
    s.vertices.resize(kept * 2);
    s.warned = false;
}

void DebugDraw::Clear() {
    S().vertices.clear();
    S().expiry.clear();
}

size_t DebugDraw::LineCount() {
    return S().expiry.size();
}

} // namespace Platform
