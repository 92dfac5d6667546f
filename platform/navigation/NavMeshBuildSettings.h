#pragma once

namespace Platform {

class Fields;

// How the navigation mesh is baked: the agent it is made for and the voxel grid.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;

    void Reflect(Fields& f);
    // Empty when usable, else what is wrong.
    const char* Problem() const;
};

} // namespace Platform
