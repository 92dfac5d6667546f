#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Platform {

class Mesh;
class Material;
class RenderTexture;
class Texture2D;

enum class ClearFlags { SolidColor, Depth, Nothing };

struct LightSetup {
    glm::vec3 direction{0.3f, -1.0f, 0.5f}; // where the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.4f, 0.4f, 0.45f, 1};
};

// Everything a backend needs to set up one camera's pass.
struct RenderPass {
    RenderTexture* target = nullptr; // null: the screen
    int x = 0, y = 0;                // a target's corner of the rectangle drawn and cleared
    int width = 0, height = 0;
    ClearFlags clear = ClearFlags::SolidColor;
    Color clearColor = Color::Black();
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    LightSetup light;
};

struct ShadowInstance {
    glm::vec3 position; // on the ground
    float radius;
    float opacity;
};

struct ParticleInstance {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

// A camera-facing picture: centre and half its width, then the rectangle of the atlas
// it shows (x, y, width, height in 0..1).
struct ImpostorInstance {
    glm::vec3 centre;
    float halfWidth;
    glm::vec4 cell;
};

struct ColorVertex {
    glm::vec3 position;
    glm::vec4 color;
};

// Draws what the renderer has sorted and batched. Every Draw* call is one draw call.
// The GL backend renders; the null backend (headless runs, tests) only keeps what a
// read-back of a target would need, so the same scene runs the same way without a GPU.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;

    virtual void BeginPass(const RenderPass& pass) = 0;
    virtual void DrawMeshInstances(const Mesh& mesh, int submesh, const Material& material,
                                   const glm::mat4* models, size_t count) = 0;
    virtual void DrawShadows(const ShadowInstance* shadows, size_t count) = 0;
    virtual void DrawParticles(const Material* material, const ParticleInstance* particles, size_t count) = 0;
    // Opaque where the atlas is, see-through elsewhere; they hide what is behind them. All
    // pictures of one atlas have one shape.
    virtual void DrawImpostors(const RenderTexture& atlas, float heightOverWidth,
                               const ImpostorInstance* impostors, size_t count) = 0;
    // Camera-facing ribbons, already expanded to triangles.
    virtual void DrawTriangles(const ColorVertex* vertices, size_t count) = 0;
    // Thin lines, two vertices each (debug shapes).
    virtual void DrawLines(const ColorVertex* vertices, size_t count) = 0;
    virtual void EndPass() = 0;

    // Reads (x, y, w, h) of a target (null: the screen's back buffer), bottom row first.
    virtual bool ReadPixels(RenderTexture* target, int x, int y, int w, int h,
                            std::vector<uint8_t>& rgba) = 0;
    // The GPU texture name of a texture for other drawing code (the interface); 0 without a GPU.
    virtual uint32_t NativeTexture(const Texture2D& texture) = 0;
    virtual uint32_t NativeTexture(const RenderTexture& texture) = 0;
};

} // namespace Platform
