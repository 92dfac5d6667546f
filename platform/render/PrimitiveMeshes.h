#pragma once

#include <memory>
#include <string>
#include <utility>

namespace Platform {

class Mesh;

// Unit primitives generated in code, centred on the origin: a cube of side 1, a sphere
// of diameter 1, a capsule and a cylinder of height 2 and diameter 1 along y, a cone
// of height 1 (base at y = -0.5, tip up), a 10 x 10 ground plane facing up, a torus of
// outer diameter 1 lying flat, and a 1 x 1 quad facing -z (towards a default camera).
//
// The round shapes come in four tessellations, finest first; "sphere@2" names the
// third. Each level carries the on-screen size it is fine enough for, chosen so its
// edges stay several pixels long: triangles smaller than that cost a software
// rasteriser as much as big ones and show nothing more.
class PrimitiveMeshes {
public:
    // Null for an unknown name or a level past the shape's last.
    static std::shared_ptr<Mesh> Create(const std::string& name);
    // "sphere@2" -> ("sphere", 2); a name without a level is level 0; a malformed level is -1.
    static std::pair<std::string, int> SplitLevel(const std::string& name);
    // Tessellations of a shape: 4 for the round ones, 1 for the flat ones, 0 for no shape.
    static int LevelCount(const std::string& shape);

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
