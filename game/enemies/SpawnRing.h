#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace Game {

// Draws spawn points on the navigation mesh on a ring around a centre. A point counts
// only when the mesh point it lands on lies between the two radii (measured flat), so
// an enemy never appears on top of the hero nor beyond the ring.
class SpawnRing {
public:
    // Draws after which the ring is given up for this spawn: a mesh with no point in
    // reach must cost a bounded time, not freeze the game.
    static constexpr int MaxDraws = 32;
    // How far from a drawn point the mesh is searched. Small, so a hit stays near the
    // drawn distance and the query stays cheap on a large mesh.
    static constexpr float SnapDistance = 4;

    // A mesh point between `minDistance` and `maxDistance` from `center`, or none after
    // MaxDraws draws.
    static std::optional<glm::vec3> Draw(const glm::vec3& center, float minDistance, float maxDistance);
};

} // namespace Game
