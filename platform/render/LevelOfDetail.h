#pragma once

namespace Platform {

class Mesh;

// Which tessellation of a mesh to draw for its size on screen. A software rasteriser
// pays for every triangle sent whatever its size, so parts far away get the coarsest
// level that still reads as their shape, and parts smaller than about a pixel are not
// sent at all.
class LevelOfDetail {
public:
    // Below this projected diameter a part covers less than a pixel and is skipped.
    static constexpr float SmallestPixels = 1.0f;

    // Pixels per unit of size at unit distance: half the viewport's height over the
    // tangent of half the vertical field of view.
    static float FocalPixels(float fieldOfViewDegrees, int viewportHeight);
    // Projected diameter of a bounding sphere; a camera inside the sphere sees it as
    // unbounded.
    static float ProjectedPixels(float radius, float distance, float focalPixels);
    // The mesh itself, one of its coarser levels, or null when the part is too small
    // to draw.
    static const Mesh* Choose(const Mesh& mesh, float projectedPixels);
};

} // namespace Platform
