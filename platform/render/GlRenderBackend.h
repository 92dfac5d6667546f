/*
 * Declares the backend that turns passes of draw calls into OpenGL work. BeginPass takes a
 * RenderPass, the Draw calls follow and EndPass closes it, with members to hold the pass and a
 * view-projection matrix meanwhile. Three maps keep the GL object names made for meshes, textures
 * and render targets under 64-bit keys, while programs, uniform locations and shared buffers are
 * held once for the whole backend.
 */
#pragma once

#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <unordered_map>

namespace Platform {

// OpenGL 3.3 core drawing. Needs the window's context to be current for its whole
// life; GPU copies of meshes and textures are made on first use, refreshed when the
// asset changes and freed when the asset dies or the backend ends.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    bool IsNull() const override { return false; }

    void BeginPass(const RenderPass& pass) override;
    void DrawMeshInstances(const Mesh& mesh, int submesh, const Material& material, const glm::mat4* models,
                           size_t count) override;
    void DrawShadows(const ShadowInstance* shadows, size_t count) override;
    void DrawParticles(const Material* material, const ParticleInstance* particles, size_t count) override;
    void DrawImpostors(const RenderTexture& atlas, float heightOverWidth, const ImpostorInstance* impostors,
                       size_t count) override;
    void DrawTriangles(const ColorVertex* vertices, size_t count) override;
    void DrawLines(const ColorVertex* vertices, size_t count) override;
    void EndPass() override;

    bool ReadPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;
    uint32_t NativeTexture(const Texture2D& texture) override;
    uint32_t NativeTexture(const RenderTexture& texture) override;

private:
    // Zero is GL's name for no object, so a default entry owns nothing. GpuAsset versions start at
    // 1, so the 0 here differs from the version of an asset that has not been uploaded.
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
    };
    struct GpuTexture {
        uint32_t texture = 0;
        uint64_t version = 0;
    };
    struct GpuTarget {
        uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct Program {
        uint32_t id = 0;
        // GL reports -1 for a uniform that is not active and silently ignores writes to that
        // location.
        int viewProjection = -1;
    };

    const GpuMesh& MeshFor(const Mesh& mesh);
    uint32_t TextureFor(const Texture2D* texture);
    const GpuTarget& TargetFor(RenderTexture& target);
    void Upload(uint32_t buffer, const void* data, size_t bytes);
    void FreeReleased();
    void UseProgram(const Program& p);
    void DrawColored(const ColorVertex* vertices, size_t count, unsigned mode);

    // An unordered_map keeps its elements in place when others are inserted, so a reference to an
    // entry stays good until that entry is erased.
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint64_t, GpuTarget> _targets;
    Program _mesh, _shadow, _particle, _color, _impostor;
    int _uColor = -1, _uEmission = -1, _uLightDirection = -1, _uLightColor = -1, _uAmbient = -1, _uUnlit = -1;
    int _uRight = -1, _uUp = -1, _uTint = -1, _uTextured = -1, _uImpostorRight = -1, _uImpostorUp = -1,
        _uImpostorAspect = -1;
    uint32_t _instanceBuffer = 0;
    uint32_t _quadBuffer = 0, _shadowVao = 0, _particleVao = 0, _impostorVao = 0;
    uint32_t _colorVao = 0, _colorBuffer = 0;
    uint32_t _white = 0;
    glm::mat4 _viewProjection{1};
    RenderPass _pass;
};

} // namespace Platform
