/*
 * Collects shapes and renders them through signed distances, negative inside and positive outside.
 * Write asks for the combined distance at each pixel centre, which folds the distance to every
 * shape together in list order, and turns the result into opacity. The drawing calls return the
 * pictogram itself, so they can be chained.
 */
#include "tools/iconbaker/Pictogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include <stb_image_write.h>

Pictogram& Pictogram::Circle(Point centre, float radius, bool cut) {
    _shapes.push_back({Kind::Circle, centre, centre, radius, 0, cut});
    return *this;
}

Pictogram& Pictogram::Capsule(Point a, Point b, float radius, bool cut) {
    _shapes.push_back({Kind::Capsule, a, b, radius, 0, cut});
    return *this;
}

Pictogram& Pictogram::Box(Point centre, Point half, float corner, float degrees, bool cut) {
    _shapes.push_back({Kind::Box, centre, half, corner, degrees, cut});
    return *this;
}

Pictogram Pictogram::Mirrored() const {
    Pictogram mirror = *this;
    for (Shape& s : mirror._shapes) {
        s.a.x = 1 - s.a.x;
        // Only a capsule's `b` is a point. A box keeps its half sizes there, which mirroring must
        // not change, and a circle's distance ignores it.
        if (s.kind == Kind::Capsule) {
            s.b.x = 1 - s.b.x;
        }
        s.degrees = -s.degrees;
    }
    return mirror;
}

float Pictogram::Distance(const Shape& s, Point p) {
    switch (s.kind) {
    case Kind::Circle:
        return std::hypot(p.x - s.a.x, p.y - s.a.y) - s.radius;
    case Kind::Capsule: {
        float abx = s.b.x - s.a.x;
        float aby = s.b.y - s.a.y;
        float length2 = abx * abx + aby * aby;
        // Clamping keeps the nearest point on the segment, which makes the ends round. If both
        // ends coincide, t = 0 avoids a division by zero and the capsule becomes a circle.
        float t = length2 > 0 ? std::clamp(((p.x - s.a.x) * abx + (p.y - s.a.y) * aby) / length2, 0.0f, 1.0f)
                              : 0.0f;
        return std::hypot(p.x - (s.a.x + t * abx), p.y - (s.a.y + t * aby)) - s.radius;
    }
    case Kind::Box: {
        // Turning the point by the opposite angle lets the box be measured as if it stood upright.
        float angle = -s.degrees * std::numbers::pi_v<float> / 180.0f;
        float dx = p.x - s.a.x;
        float dy = p.y - s.a.y;
        // Measures to a rectangle shrunk by the corner radius, which is taken off again at the
        // end. With half width 0.24 and corner 0.05, a point 0.30 straight to the side gives 0.30
        // - 0.19 = 0.11, then 0.11 - 0.05 = 0.06.
        float lx = std::abs(dx * std::cos(angle) - dy * std::sin(angle)) - (s.b.x - s.radius);
        float ly = std::abs(dx * std::sin(angle) + dy * std::cos(angle)) - (s.b.y - s.radius);
        float outside = std::hypot(std::max(lx, 0.0f), std::max(ly, 0.0f));
        return outside + std::min(std::max(lx, ly), 0.0f) - s.radius;
    }
    }
    return std::numeric_limits<float>::max();
}

float Pictogram::Distance(Point p) const {
    // Starts as nothing drawn, so a picture without shapes is fully clear and a cut that comes
    // first has no effect.
    float d = std::numeric_limits<float>::max();
    for (const Shape& s : _shapes) {
        float shape = Distance(s, p);
        // A point 0.25 inside the drawing and 0.075 inside a cut becomes max(-0.25, 0.075) =
        // 0.075, which is outside. A later shape can fill it again, so order matters.
        d = s.cut ? std::max(d, -shape) : std::min(d, shape);
    }
    return d;
}

bool Pictogram::Write(const std::filesystem::path& file, int size) const {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Point p{(x + 0.5f) / size, (y + 0.5f) / size};
            // Multiplying by the size gives pixels: a centre right on the edge gets 0.5, half a
            // pixel further in gets 1 and half a pixel further out 0.
            float coverage = std::clamp(0.5f - Distance(p) * size, 0.0f, 1.0f);
            pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<unsigned char>(coverage * 255.0f + 0.5f);
        }
    }
    if (stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
        std::fprintf(stderr, "iconbaker: could not write %s\n", file.c_str());
        return false;
    }
    return true;
}
