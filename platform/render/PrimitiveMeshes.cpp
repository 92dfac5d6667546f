/*
 * Builds the mesh behind a shape name such as "sphere" or "torus@3" from rows, caps and quads
 * computed on the spot. Create splits the name, checks the level against LevelCount and hands over
 * to CreateLevel, which picks a row of a tessellation table and calls the matching generator. A
 * generator fills a local Builder with vertices and loosely ordered triangles and ends with
 * Finish, which settles the winding and moves the arrays into the Mesh. Nothing is cached here, so
 * two calls make two meshes.
 */
#include "platform/render/PrimitiveMeshes.h"

#include "platform/render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <utility>

namespace Platform {

namespace {

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Normalises the normal, so callers may pass any length but zero, which would become NaN.
    // Where faces meet at a hard edge, the generators add the same position once per face so that
    // each keeps its own normal.
    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Every generator emits triangles in whatever order is handy; orient each one so
    // the cross product of its edges points the way its normals do. Degenerate ones
    // (a pole or a tip) are dropped.
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        std::vector<uint32_t> oriented;
        oriented.reserve(indices.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
            glm::vec3 face = glm::cross(pb - pa, pc - pa);
            // The cross product is twice the area long, so this drops triangles of less than about
            // 5e-8. A test against zero would miss the lower pole of a sphere, where the float
            // sine of Pi is tiny but not 0.
            if (glm::dot(face, face) < 1e-14f) {
                continue;
            }
            glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
            // Swapping two corners reverses the winding. With corners (0,0,0), (1,0,0), (0,0,1)
            // the cross product is (0,-1,0); if the normals point up, the dot product is negative
            // and b and c change places.
            if (glm::dot(face, n) < 0) {
                std::swap(b, c);
            }
            oriented.insert(oriented.end(), {a, b, c});
        }
        return std::make_shared<Mesh>(name, std::move(vertices), std::move(oriented));
    }
};

constexpr float Pi = glm::pi<float>();

// Rows of a surface of revolution around y: radius, height and normal per row.
struct Row {
    float radius, y;
    glm::vec2 normal; // (outward, up)
};

// Sweeps the rows around y and joins each to the one before. A row gets segments + 1 vertices: the
// last repeats the first position but with u = 1 instead of 0, so a texture does not run backwards
// across the seam. Needs at least two rows, as v divides by rows.size() - 1.
void Revolve(Builder& b, const std::vector<Row>& rows, int segments) {
    std::vector<uint32_t> previous;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<uint32_t> current;
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(t), sn = std::sin(t);
            glm::vec3 p(rows[r].radius * c, rows[r].y, rows[r].radius * sn);
            glm::vec3 n(rows[r].normal.x * c, rows[r].normal.y, rows[r].normal.x * sn);
            current.push_back(b.Vertex(p, n,
                                       {static_cast<float>(s) / static_cast<float>(segments),
                                        1.0f - static_cast<float>(r) / static_cast<float>(rows.size() - 1)}));
        }
        if (!previous.empty()) {
            for (int s = 0; s < segments; ++s) {
                b.Quad(previous[s], previous[s + 1], current[s + 1], current[s]);
            }
        }
        previous = std::move(current);
    }
}

// Closes a round end with a fan. The rim vertices are its own, because those of the side carry
// outward normals and sharing them would shade the edge as if it were rounded. `up` is 1 or -1
// and, through the normal, decides which way Finish turns the cap.
void Cap(Builder& b, float radius, float y, float up, int segments) {
    uint32_t centre = b.Vertex({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
        uint32_t v = b.Vertex({radius * std::cos(t), y, radius * std::sin(t)}, {0, up, 0},
                              {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
        if (s > 0) {
            b.Triangle(centre, v - 1, v);
        }
    }
}

// Rows from the top pole to the bottom one at radius 0.5. A halfHeight pushes the halves apart and
// enters the middle row twice, which makes a capsule's straight wall: for 12 rings and 0.5, row 6
// becomes two rows at y = 0.5 and -0.5, the poles land at 1 and -1, and 14 rows come back. `rings`
// has to be even for the middle row to lie on the equator.
std::vector<Row> SphereRows(int rings, float halfHeight) {
    std::vector<Row> rows;
    int half = rings / 2;
    for (int i = 0; i <= rings; ++i) {
        float phi = Pi * static_cast<float>(i) / static_cast<float>(rings);
        Row row{0.5f * std::sin(phi), 0.5f * std::cos(phi), {std::sin(phi), std::cos(phi)}};
        if (halfHeight > 0 && i == half) {
            rows.push_back({row.radius, row.y + halfHeight, row.normal});
            rows.push_back({row.radius, row.y - halfHeight, row.normal});
            continue;
        }
        row.y += i < half ? halfHeight : -halfHeight;
        rows.push_back(row);
    }
    return rows;
}

// Per level of a round shape: segments around, rings (or the torus's sides) and the
// smallest projected diameter in pixels the level is used for. Level 0 is what the
// shape always was, so close-ups look as before.
struct Tessellation {
    int segments, rings;
    float detailPixels;
};
constexpr int RoundLevels = 4;
// The last level asks for 0 pixels, so it fits any size. With 4 segments and 2 rings a sphere is
// an octahedron of 8 triangles, against 352 at level 0.
constexpr Tessellation RoundTessellation[RoundLevels] = {{16, 12, 64}, {10, 8, 24}, {6, 4, 8}, {4, 2, 0}};
constexpr Tessellation TorusTessellation[RoundLevels] = {{20, 8, 64}, {12, 8, 24}, {8, 4, 8}, {6, 4, 0}};

// Indexes the table with `level`, so it must be 0 to 3; Create has checked that by then.
std::shared_ptr<Mesh> CreateLevel(const std::string& shape, int level) {
    if (level != 0 && PrimitiveMeshes::LevelCount(shape) < RoundLevels) {
        return nullptr;
    }
    const Tessellation& t = (shape == "torus" ? TorusTessellation : RoundTessellation)[level];
    std::shared_ptr<Mesh> mesh;
    if (shape == "cube")
        mesh = PrimitiveMeshes::Cube();
    else if (shape == "sphere")
        mesh = PrimitiveMeshes::Sphere(t.segments, t.rings);
    else if (shape == "capsule")
        mesh = PrimitiveMeshes::Capsule(t.segments, t.rings);
    else if (shape == "cylinder")
        mesh = PrimitiveMeshes::Cylinder(t.segments);
    else if (shape == "cone")
        mesh = PrimitiveMeshes::Cone(t.segments);
    else if (shape == "plane")
        mesh = PrimitiveMeshes::Plane();
    else if (shape == "torus")
        mesh = PrimitiveMeshes::Torus(t.segments, t.rings);
    else if (shape == "quad")
        mesh = PrimitiveMeshes::Quad();
    if (mesh && PrimitiveMeshes::LevelCount(shape) == RoundLevels) {
        mesh->SetDetailPixels(t.detailPixels);
    }
    return mesh;
}

} // namespace

// Cuts at the first '@' and accepts exactly one digit after it: "sphere@", "sphere@12" and
// "sphere@x" give level -1, which Create turns into null.
std::pair<std::string, int> PrimitiveMeshes::SplitLevel(const std::string& name) {
    size_t at = name.find('@');
    if (at == std::string::npos) {
        return {name, 0};
    }
    std::string digits = name.substr(at + 1);
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') {
        return {name.substr(0, at), -1};
    }
    return {name.substr(0, at), digits[0] - '0'};
}

int PrimitiveMeshes::LevelCount(const std::string& shape) {
    if (shape == "sphere" || shape == "capsule" || shape == "cylinder" || shape == "cone" || shape == "torus")
        return RoundLevels;
    if (shape == "cube" || shape == "plane" || shape == "quad")
        return 1;
    return 0;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Create(const std::string& name) {
    auto [shape, level] = SplitLevel(name);
    if (level < 0 || level >= LevelCount(shape)) {
        return nullptr;
    }
    std::shared_ptr<Mesh> mesh = CreateLevel(shape, level);
    // The generators name a mesh after its shape alone, so a coarser level gets its full name
    // here; "sphere@0" stays "sphere".
    if (mesh && level > 0) {
        mesh->SetName(name);
    }
    return mesh;
}

// Gives each face four vertices of its own, 24 in all, so the shading stays flat and the texture
// covers each face once.
std::shared_ptr<Mesh> PrimitiveMeshes::Cube() {
    Builder b;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face.
        glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t bb = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t cc = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t d = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(a, bb, cc, d);
    }
    return b.Finish("cube");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(int segments, int rings) {
    Builder b;
    Revolve(b, SphereRows(rings, 0), segments);
    return b.Finish("sphere");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule(int segments, int rings) {
    Builder b;
    Revolve(b, SphereRows(rings, 0.5f), segments);
    return b.Finish("capsule");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(int segments) {
    Builder b;
    Revolve(b, {{0.5f, 1, {1, 0}}, {0.5f, -1, {1, 0}}}, segments);
    Cap(b, 0.5f, 1, 1, segments);
    Cap(b, 0.5f, -1, -1, segments);
    return b.Finish("cylinder");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cone(int segments) {
    Builder b;
    // The side's normal leans up by the slope: height 1 over radius 0.5.
    glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    for (int s = 0; s < segments; ++s) {
        float t0 = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
        float t1 = 2 * Pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        float tm = (t0 + t1) * 0.5f;
        auto normal = [&](float t) { return glm::vec3(n.x * std::cos(t), n.y, n.x * std::sin(t)); };
        uint32_t a = b.Vertex({0.5f * std::cos(t0), -0.5f, 0.5f * std::sin(t0)}, normal(t0), {0, 0});
        uint32_t c = b.Vertex({0.5f * std::cos(t1), -0.5f, 0.5f * std::sin(t1)}, normal(t1), {1, 0});
        // A tip has no single normal, so each segment has its own tip vertex, facing halfway
        // between the segment's two edges.
        uint32_t tip = b.Vertex({0, 0.5f, 0}, normal(tm), {0.5f, 1});
        b.Triangle(a, c, tip);
    }
    Cap(b, 0.5f, -0.5f, -1, segments);
    return b.Finish("cone");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane() {
    Builder b;
    uint32_t a = b.Vertex({-5, 0, -5}, {0, 1, 0}, {0, 0});
    uint32_t c = b.Vertex({5, 0, -5}, {0, 1, 0}, {1, 0});
    uint32_t d = b.Vertex({5, 0, 5}, {0, 1, 0}, {1, 1});
    uint32_t e = b.Vertex({-5, 0, 5}, {0, 1, 0}, {0, 1});
    b.Quad(a, c, d, e);
    return b.Finish("plane");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Torus(int segments, int sides) {
    Builder b;
    // The outer edge lies at 0.35 + 0.15 = 0.5 and the hole's edge at 0.2.
    const float major = 0.35f, minor = 0.15f;
    for (int i = 0; i <= segments; ++i) {
        float u = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 centre(major * std::cos(u), 0, major * std::sin(u));
        glm::vec3 out(std::cos(u), 0, std::sin(u));
        for (int j = 0; j <= sides; ++j) {
            float v = 2 * Pi * static_cast<float>(j) / static_cast<float>(sides);
            glm::vec3 n = out * std::cos(v) + glm::vec3(0, std::sin(v), 0);
            b.Vertex(centre + n * minor, n,
                     {static_cast<float>(i) / static_cast<float>(segments),
                      static_cast<float>(j) / static_cast<float>(sides)});
            if (i > 0 && j > 0) {
                // A ring has sides + 1 vertices and nothing else goes into this Builder, so cur is
                // the vertex just added and prev its neighbour on the ring before. With 8 sides, i
                // = 1 and j = 1 give cur = 10 and prev = 1: the quad 0, 1, 10, 9.
                uint32_t cur = static_cast<uint32_t>(i * (sides + 1) + j);
                uint32_t prev = cur - static_cast<uint32_t>(sides + 1);
                b.Quad(prev - 1, prev, cur, cur - 1);
            }
        }
    }
    return b.Finish("torus");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad() {
    Builder b;
    // This normal is what makes the quad face -z: Finish turns both triangles to match it,
    // whatever the corner order.
    glm::vec3 n(0, 0, -1);
    uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t c = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t d = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t e = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c, d, e);
    return b.Finish("quad");
}

} // namespace Platform
