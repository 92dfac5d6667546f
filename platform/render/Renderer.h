#pragma once

#include "platform/render/CharacterDetail.h"
#include "platform/render/ImpostorAtlas.h"
#include "platform/render/RenderBackend.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class Camera;
class Frustum;
class ImpostorSource;
class Mesh;
class MeshRenderer;
class Material;
class ParticleSystem;
class SceneHost;
class Window;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0; // mesh instances drawn
    int particles = 0;
    int triangles = 0;    // sent to the GPU, an impostor's two included
    int impostors = 0;    // characters drawn as pictures
    int reduced = 0;      // characters drawn from their reduced parts
    int skippedParts = 0; // in view but smaller than a pixel
};

// Draws the scene for every enabled camera once per frame, in the host's render phase:
// opaque meshes first, batched so that all instances of one mesh with one material
// are one draw, then blob shadows and lines, then see-through meshes and particle
// effects from back to front, then debug shapes. Cameras with a target texture draw
// into it before the screen cameras, each group by ascending depth.
//
// Each mesh is drawn at the tessellation its size on screen calls for. Characters
// (an ImpostorSource and its parts) are drawn nearest first as meshes while the
// frame's triangles stay within the budget; the farther ones become pictures, and
// those too near for a picture, or small on screen, take their reduced parts when
// they have them (see CharacterDetail).
class Renderer {
public:
    Renderer(SceneHost& host, std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // GL when a window is given, the null backend otherwise.
    static std::unique_ptr<Renderer> Create(SceneHost& host, Window* window);
    static Renderer* Current() { return _current; }

    RenderBackend& Backend() { return *_backend; }
    bool IsNull() const { return _backend->IsNull(); }

    // Whether a frame on the null backend still walks the scene into draw lists, so its
    // statistics count what a real backend would draw. On by default; a program with no
    // window turns it off, since nobody reads a frame that is never shown and the walk
    // grows with every part of every character. Cameras are still counted and a target
    // texture still remembers its clear colour.
    bool CollectsWhenDrawingNothing() const { return _collectsWhenDrawingNothing; }
    void SetCollectsWhenDrawingNothing(bool collects) { _collectsWhenDrawingNothing = collects; }

    // What the frame's hook runs; callable directly outside a host frame.
    void RenderFrame();
    // One camera into its target, now.
    void RenderCamera(Camera& camera);

    // Totals of the last RenderFrame (and of immediate renders since it began).
    const RenderStats& FrameStats() const { return _frameStats; }

    // Triangles a camera's characters may send as meshes before the farther ones turn
    // into pictures. A software rasteriser sends about 200 k small triangles a frame at
    // 60 frames a second, but characters near the game camera are large on screen and
    // cost it more to fill, and the pictures and the rest of the scene need their share.
    static constexpr int DefaultTriangleBudget = 100000;
    int TriangleBudget() const { return _triangleBudget; }
    void SetTriangleBudget(int triangles) { _triangleBudget = triangles < 0 ? 0 : triangles; }

private:
    struct BatchKey {
        const Mesh* mesh;
        int submesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const;
    };
    struct Batch {
        const Mesh* mesh;
        int submesh;
        const Material* material;
        std::vector<glm::mat4> models;
    };
    struct SeeThrough {
        float depth;
        const Mesh* mesh; // null for a particle effect
        int submesh;
        const Material* material;
        glm::mat4 model;
        const ParticleSystem* particles;
    };

    struct Seen {
        float distance;
        const ImpostorSource* source;
    };
    struct Pictures {
        ImpostorAtlas atlas;
        std::vector<ImpostorInstance> instances;
    };

    void Collect(const Camera& camera, const RenderPass& pass);
    // Batches one renderer at the detail its size asks for; the triangles it adds.
    int CollectRenderer(const MeshRenderer& r, const Camera& camera, const Frustum& frustum,
                        const RenderPass& pass);
    int CollectMesh(const Mesh& full, const std::vector<std::shared_ptr<Material>>& materials,
                    const glm::mat4& world, glm::vec3 centre, float radius, const Camera& camera,
                    const Frustum& frustum, const RenderPass& pass);
    // A character's own parts, or its reduced stand-ins; the triangles added.
    int CollectParts(const ImpostorSource& s, const Camera& camera, const Frustum& frustum,
                     const RenderPass& pass);
    int CollectReduced(const ImpostorSource& s, const Camera& camera, const Frustum& frustum,
                       const RenderPass& pass);
    // The character's tier this frame, remembered on it for the next.
    CharacterTier ChooseTier(const Seen& seen, int triangles) const;
    void CollectCharacters(const Camera& camera, const Frustum& frustum, const RenderPass& pass,
                           int triangles);
    void CaptureImpostors(const RenderPass& pass);
    void DrawOpaque();
    void DrawImpostors();
    void DrawShadows(const Camera& camera, const RenderPass& pass);
    void DrawLines(const RenderPass& pass);
    void DrawSeeThrough(const RenderPass& pass);
    void DrawParticles(const std::vector<const ParticleSystem*>& systems, const Material* material);
    void DrawDebug();
    void ClearScreen();

    SceneHost* _host;
    int _hookId = 0;
    std::unique_ptr<RenderBackend> _backend;
    RenderStats _frameStats;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> _batchIndex;
    std::vector<Batch> _batches;
    std::vector<SeeThrough> _seeThrough;
    std::vector<ShadowInstance> _shadows;
    std::vector<ColorVertex> _ribbons;
    std::vector<ParticleInstance> _particleScratch;
    std::vector<glm::mat4> _modelScratch;
    int _triangleBudget = DefaultTriangleBudget;
    float _focalPixels = 1;
    std::vector<Seen> _seen;
    std::map<std::string, Pictures> _pictures;
    std::vector<const ImpostorSource*> _toCapture;
    bool _warnedLooks = false;
    bool _collectsWhenDrawingNothing = true;

    static inline Renderer* _current = nullptr;
};

} // namespace Platform
