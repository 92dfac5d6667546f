#pragma once

#include <memory>
#include <string>

namespace Platform {

class Mesh;

// Unit primitives generated in code, centred on the origin: a cube of side 1, a sphere
// of diameter 1, a capsule and a cylinder of height 2 and diameter 1 along y, a cone
// of height 1 (base at y = -0.5, tip up), a 10 x 10 ground plane facing up, a torus of
// outer diameter 1 lying flat, and a 1 x 1 quad facing -z (towards a default camera).
class PrimitiveMeshes {
public:
    static std::shared_ptr<Mesh> Create(const std::string& name);

    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 12);
    static std::shared_ptr<Mesh> Capsule(int segments = 16, int rings = 12);
    static std::shared_ptr<Mesh> Cylinder(int segments = 16);
    static std::shared_ptr<Mesh> Cone(int segments = 16);
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Torus(int segments = 20, int sides = 8);
    static std::shared_ptr<Mesh> Quad();
};

} // namespace Platform
