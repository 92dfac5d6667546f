#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Mesh;

// Joins rigid pieces that move together into one mesh, a submesh per material slot, so
// they cost one instance instead of one each. A triangle that lies wholly inside a
// solid box piece can never be seen and is left out.
class MeshMerge {
public:
    // Copies every triangle of `mesh` as `place` puts it into submesh `slot`. A `box`
    // piece (the unit cube) also hides what ends up inside it.
    void Add(const Mesh& mesh, const glm::mat4& place, int slot, bool box);
    // The joined mesh; every slot up to the highest one added is a submesh, if empty.
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    struct Piece {
        const Mesh* mesh;
        glm::mat4 place;
        int slot;
        bool box;
    };
    bool Hidden(const glm::vec3 (&corners)[3], size_t owner) const;

    std::vector<Piece> _pieces;
};

} // namespace Platform
