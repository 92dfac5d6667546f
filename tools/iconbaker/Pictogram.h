#pragma once

#include <filesystem>
#include <vector>

// A white pictogram on transparency, drawn from a list of shapes in a unit square
// (x right, y down). Each shape adds to what is drawn so far or, when `cut`, carves
// out of it, in list order. Edges are smoothed over one pixel, so the picture stays
// clean at any size it is baked at.
class Pictogram {
public:
    struct Point {
        float x, y;
    };

    Pictogram& Circle(Point centre, float radius, bool cut = false);
    // A stroke with round ends from `a` to `b`, `radius` thick on each side.
    Pictogram& Capsule(Point a, Point b, float radius, bool cut = false);
    // A rectangle of half sizes `half` turned by `degrees`, with rounded corners.
    Pictogram& Box(Point centre, Point half, float corner = 0, float degrees = 0, bool cut = false);
    // The same picture mirrored left to right.
    Pictogram Mirrored() const;

    bool Write(const std::filesystem::path& file, int size) const;

private:
    enum class Kind { Circle, Capsule, Box };
    struct Shape {
        Kind kind;
        Point a, b; // centre and -, end points, or centre and half sizes
        float radius;
        float degrees;
        bool cut;
    };
    // Distance from p to the drawn area, negative inside, in units of the square.
    float Distance(Point p) const;
    static float Distance(const Shape& shape, Point p);

    std::vector<Shape> _shapes;
};
