#pragma once

#include "platform/render/RenderBackend.h"

namespace Platform {

// Draws nothing. Headless runs and tests use it so that the same scene, with the
// same cameras, batching and statistics, runs without a display.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend();
    ~NullRenderBackend() override;
    bool IsNull() const override { return true; }
    void BeginPass(const RenderPass&) override;
    void DrawMeshInstances(const Mesh&, int, const Material&, const glm::mat4*, size_t) override {}
    void DrawShadows(const ShadowInstance*, size_t) override {}
    void DrawParticles(const Material*, const ParticleInstance*, size_t) override {}
    void DrawImpostors(const RenderTexture&, float, const ImpostorInstance*, size_t) override {}
    void DrawTriangles(const ColorVertex*, size_t) override {}
    void DrawLines(const ColorVertex*, size_t) override {}
    void EndPass() override {}
    // Nothing was drawn, so there is nothing to read: callers fall back to the clear colour.
    bool ReadPixels(RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override { return false; }
    uint32_t NativeTexture(const Texture2D&) override { return 0; }
    uint32_t NativeTexture(const RenderTexture&) override { return 0; }
};

} // namespace Platform
