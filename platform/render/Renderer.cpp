/*
 * Turns the scene into backend draw calls, one camera at a time. RenderCamera describes the pass,
 * Collect sorts what the camera sees into opaque batches, a see-through list and impostor
 * instances, and the Draw methods send these in a fixed order. Those lists are members reused from
 * camera to camera, so Collect must empty them before it fills them. Impostor atlases are kept
 * between frames and are brought up to date after Collect but before the camera's own pass opens.
 * The steps add to _frameStats as they go, and RenderFrame resets it.
 */
#include "platform/render/Renderer.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterDetail.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>

namespace Platform {

namespace {
// Batches for more distinct mesh and material pairs than this are forgotten and
// rebuilt, so a long session with ever-new materials does not keep growing.
constexpr size_t MaxRememberedBatches = 4096;
// Each look keeps an atlas texture alive; a key per character (unique names) would
// otherwise take a texture per character.
constexpr size_t MaxLooks = 64;
} // namespace

// The shifts make the order of the two pointers matter, so swapping them gives a different hash.
// Clashing hashes cost only time, because the map still compares the three fields.
size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ static_cast<size_t>(k.submesh) * 31;
}

// A null backend argument is replaced by the null backend, so the other methods can use _backend
// without a test.
Renderer::Renderer(SceneHost& host, std::unique_ptr<RenderBackend> backend)
    : _host(&host), _backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    // The hook holds a bare this, which is why the destructor has to take it off the host again.
    _hookId = host.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
    _current = this;
}

Renderer::~Renderer() {
    // _host is not owned, so it is followed only while it is still the current host.
    if (SceneHost::Current() == _host) {
        _host->RemovePhaseHook(_hookId);
    }
    // A renderer made later may have taken this place, and it must keep it.
    if (_current == this) {
        _current = nullptr;
    }
}

std::unique_ptr<Renderer> Renderer::Create(SceneHost& host, Window* window) {
    if (window != nullptr) {
        // A failed start is logged and falls through to the null backend, so the caller still gets
        // a renderer and the program runs on without a picture.
        try {
            return std::make_unique<Renderer>(host, std::make_unique<GlRenderBackend>());
        } catch (const std::exception& e) {
            Log::Error(std::string("The GL renderer could not start (") + e.what() +
                       "); drawing nothing instead");
        }
    }
    auto renderer = std::make_unique<Renderer>(host, std::make_unique<NullRenderBackend>());
    renderer->SetCollectsWhenDrawingNothing(false);
    return renderer;
}

void Renderer::RenderFrame() {
    _frameStats = {};
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Texture cameras go first so that a screen camera can show what they drew this frame. For
    // example, a texture camera of depth 5 and screen cameras of depth 0 and -1 run as 5, -1, 0.
    // The stable sort keeps cameras of equal depth in the order they were listed.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool at = a->TargetTexture() != nullptr, bt = b->TargetTexture() != nullptr;
        if (at != bt) {
            return at;
        }
        return a->Depth() < b->Depth();
    });
    bool screenDrawn = false;
    for (Camera* c : cameras) {
        screenDrawn |= c->TargetTexture() == nullptr;
        RenderCamera(*c);
    }
    // Without a screen camera nothing else would clear the window, and it could go on showing an
    // old image.
    if (!screenDrawn) {
        ClearScreen();
    }
    // Has to follow the last camera, since each camera's pass reads the same debug vertices.
    DebugDraw::EndFrame(Time::UnscaledTime());
}

void Renderer::ClearScreen() {
    RenderPass pass;
    pass.width = Screen::Width();
    pass.height = Screen::Height();
    pass.clearColor = Color::Black();
    _backend->BeginPass(pass);
    _backend->EndPass();
}

void Renderer::RenderCamera(Camera& camera) {
    RenderPass pass;
    pass.target = camera.TargetTexture().get();
    pass.width = camera.PixelWidth();
    pass.height = camera.PixelHeight();
    pass.clear = camera.GetClearFlags();
    pass.clearColor = camera.BackgroundColor();
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    const Transform* t = camera.GetTransform();
    pass.cameraPosition = t->Position();
    pass.cameraRight = t->Right();
    pass.cameraUp = t->Up();
    pass.light = Light::Current();
    // Recorded before the early return below, so reading the target back gives the right colour
    // even when nothing is collected. Other clear modes leave the remembered colour as it was.
    if (pass.target != nullptr && pass.clear == ClearFlags::SolidColor) {
        pass.target->SetLastClearColor(pass.clearColor);
    }

    _frameStats.cameras++;
    if (!_collectsWhenDrawingNothing && _backend->IsNull()) {
        return;
    }
    // Collecting finds the characters whose pictures must be taken, each in passes of
    // its own, before this camera's pass begins.
    Collect(camera, pass);
    CaptureImpostors(pass);
    // Opaque meshes and impostors come first to fill the depth buffer; see-through things blend
    // with what is already there, so they need the finished picture behind them.
    _backend->BeginPass(pass);
    DrawOpaque();
    DrawImpostors();
    DrawShadows(camera, pass);
    DrawLines(pass);
    DrawSeeThrough(pass);
    DrawDebug();
    _backend->EndPass();
}

void Renderer::Collect(const Camera& camera, const RenderPass& pass) {
    // The index stores positions in _batches, so the two must be emptied together; clearing one
    // alone would leave keys pointing at the wrong batch.
    if (_batchIndex.size() > MaxRememberedBatches) {
        _batchIndex.clear();
        _batches.clear();
    }
    // Only the matrices go. The batch and its vector's memory stay, so a mesh that is drawn every
    // frame needs no new allocation.
    for (Batch& b : _batches) {
        b.models.clear();
    }
    _seeThrough.clear();
    for (auto& [key, pictures] : _pictures) {
        pictures.instances.clear();
    }

    Frustum frustum(pass.projection * pass.view);
    glm::vec3 eye = pass.cameraPosition;
    glm::vec3 forward = camera.GetTransform()->Forward();
    // Must be set before anything is collected: CollectMesh and ChooseTier both turn distances
    // into pixels with it.
    _focalPixels = LevelOfDetail::FocalPixels(camera.FieldOfView(), pass.height);

    // Starts again for each camera. Ungrouped meshes are counted first, so they use up part of the
    // budget before any character is considered.
    int triangles = 0;
    for (const MeshRenderer* r : ActiveList<MeshRenderer>::Items()) {
        // Grouped renderers are left to CollectCharacters; taking them here as well would draw
        // them twice.
        if (r->Group() == nullptr) {
            triangles += CollectRenderer(*r, camera, frustum, pass);
        }
    }
    CollectCharacters(camera, frustum, pass, triangles);

    for (const ParticleSystem* p : ActiveList<ParticleSystem>::Items()) {
        if (p->ParticleCount() == 0 || !camera.SeesLayer(p->GetSceneObject()->Layer())) {
            continue;
        }
        glm::vec3 at = p->GetTransform()->Position();
        // Depth is measured along the view direction, not in a straight line: an offset of (3, 0,
        // 4) with forward (0, 0, 1) has depth 4, not 5. An effect is sorted as one item, by its
        // transform's position.
        _seeThrough.push_back({glm::dot(at - eye, forward), nullptr, 0, p->material.get(), glm::mat4(1), p});
    }
    // Farthest first; equal depths keep the order they were found in.
    std::stable_sort(_seeThrough.begin(), _seeThrough.end(),
                     [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
}

int Renderer::CollectRenderer(const MeshRenderer& r, const Camera& camera, const Frustum& frustum,
                              const RenderPass& pass) {
    const Mesh* full = r.GetMesh().get();
    if (full == nullptr || full->SubmeshCount() == 0 || !camera.SeesLayer(r.GetSceneObject()->Layer())) {
        return 0;
    }
    return CollectMesh(*full, r.SharedMaterials(), r.WorldMatrix(), r.WorldBoundsCenter(),
                       r.WorldBoundsRadius(), camera, frustum, pass);
}

// Culls the mesh, picks its tessellation, then files each submesh either in a batch or in the
// see-through list. The result counts the triangles of both kinds, and is 0 when nothing was
// added.
int Renderer::CollectMesh(const Mesh& full, const std::vector<std::shared_ptr<Material>>& materials,
                          const glm::mat4& world, glm::vec3 centre, float radius, const Camera& camera,
                          const Frustum& frustum, const RenderPass& pass) {
    if (!frustum.IntersectsSphere(centre, radius)) {
        return 0;
    }
    float pixels =
        LevelOfDetail::ProjectedPixels(radius, glm::length(centre - pass.cameraPosition), _focalPixels);
    // Null means too small to be worth drawing at all, which is counted apart from meshes that are
    // out of view.
    const Mesh* mesh = LevelOfDetail::Choose(full, pixels);
    if (mesh == nullptr) {
        _frameStats.skippedParts++;
        return 0;
    }
    glm::vec3 forward = camera.GetTransform()->Forward();
    // At least one slot, so that a mesh without materials still shows, and no more than the chosen
    // level has submeshes. With 3 submeshes, 0 materials give 1 slot, 2 give 2 and 5 give 3.
    int slots = std::min(std::max<int>(1, static_cast<int>(materials.size())), mesh->SubmeshCount());
    int triangles = 0;
    for (int slot = 0; slot < slots; ++slot) {
        const Material* m = slot < static_cast<int>(materials.size()) ? materials[slot].get() : nullptr;
        if (m == nullptr) {
            m = Material::Missing().get();
        }
        triangles += mesh->TriangleCount(slot);
        // See-through submeshes stay out of the batches because they must be drawn in depth order,
        // which a batch does not keep.
        if (m->IsTransparent()) {
            _seeThrough.push_back(
                {glm::dot(centre - pass.cameraPosition, forward), mesh, slot, m, world, nullptr});
            continue;
        }
        BatchKey key{mesh, slot, m};
        // A new key is given the position its batch is about to take, so the push_back must follow
        // at once: with 7 batches, the key maps to 7 and the new batch lands there. A known key
        // keeps its old position.
        auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
        if (added) {
            _batches.push_back({mesh, slot, m, {}});
        }
        _batches[it->second].models.push_back(world);
    }
    return triangles;
}

int Renderer::CollectParts(const ImpostorSource& s, const Camera& camera, const Frustum& frustum,
                           const RenderPass& pass) {
    int triangles = 0;
    for (const MeshRenderer* part : s.Parts()) {
        triangles += CollectRenderer(*part, camera, frustum, pass);
    }
    return triangles;
}

int Renderer::CollectReduced(const ImpostorSource& s, const Camera& camera, const Frustum& frustum,
                             const RenderPass& pass) {
    int triangles = 0;
    for (const ReducedPart& part : s.Reduced()) {
        const Transform* bone = part.bone.Get();
        // The bone may be gone, in which case only this entry is left out.
        if (bone == nullptr) {
            continue;
        }
        const glm::mat4& world = bone->LocalToWorldMatrix();
        // Bounds are taken with the bone's matrix, so culling and detail follow the bone as it
        // moves. The mesh must be present, one of the things ReducedPart::Fault checks.
        triangles += CollectMesh(*part.mesh, part.materials.Get(), world, part.mesh->WorldBoundsCenter(world),
                                 part.mesh->WorldBoundsRadius(world), camera, frustum, pass);
    }
    return triangles;
}

CharacterTier Renderer::ChooseTier(const Seen& seen, int triangles) const {
    const ImpostorSource& s = *seen.source;
    CharacterDetail::Situation situation;
    situation.distance = seen.distance;
    situation.pixels = LevelOfDetail::ProjectedPixels(s.WorldRadius(), seen.distance, _focalPixels);
    situation.minDistance = s.MinDistance();
    situation.reducedPixels = s.ReducedPixels();
    situation.hasReduced = s.HasReduced();
    // Asked before this character's own triangles are added, so the last one admitted may
    // overshoot: at 99,990 of 100,000 there is budget left, at 100,000 there is none.
    situation.budgetLeft = triangles < _triangleBudget;
    situation.previous = s.LastTier();
    CharacterTier tier = CharacterDetail::Choose(situation);
    // Kept on the source and not per camera, so a second camera starts from the tier the first one
    // chose.
    s.SetLastTier(tier);
    return tier;
}

void Renderer::CollectCharacters(const Camera& camera, const Frustum& frustum, const RenderPass& pass,
                                 int triangles) {
    _seen.clear();
    for (const ImpostorSource* s : ActiveList<ImpostorSource>::Items()) {
        glm::vec3 centre = s->WorldCentre();
        // Failing this test does not hide the character outright: its parts are then tested one by
        // one against their own layers and bounds.
        if (camera.SeesLayer(s->GetSceneObject()->Layer()) &&
            frustum.IntersectsSphere(centre, s->WorldRadius())) {
            _seen.push_back({glm::length(centre - pass.cameraPosition), s});
            continue;
        }
        // The sphere is measured once; a part flung away since (a ragdoll's limb) may
        // still be in view, so the parts are culled one by one as any renderer is.
        triangles += CollectParts(*s, camera, frustum, pass);
    }
    // Nearest first, so the triangles go to the characters that show them.
    std::sort(_seen.begin(), _seen.end(),
              [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    // The running total grows with each character drawn as a mesh, so every choice depends on the
    // nearer ones made before it.
    for (const Seen& seen : _seen) {
        const ImpostorSource& s = *seen.source;
        CharacterTier tier = ChooseTier(seen, triangles);
        if (tier == CharacterTier::Full) {
            triangles += CollectParts(s, camera, frustum, pass);
            continue;
        }
        if (tier == CharacterTier::Reduced) {
            _frameStats.reduced++;
            triangles += CollectReduced(s, camera, frustum, pass);
            continue;
        }
        auto found = _pictures.find(s.Key());
        if (found == _pictures.end()) {
            // The limit stops only new keys: once 64 are known they go on as pictures, and a
            // character with a 65th is drawn from its full parts. The warning is given once per
            // renderer.
            if (_pictures.size() >= MaxLooks) {
                if (!_warnedLooks) {
                    _warnedLooks = true;
                    Log::Warning("More than " + std::to_string(MaxLooks) +
                                 " different ImpostorSource keys; characters past them are drawn as meshes "
                                 "(give characters that look alike one key)");
                }
                triangles += CollectParts(s, camera, frustum, pass);
                continue;
            }
            found = _pictures.try_emplace(s.Key()).first;
        }
        Pictures& pictures = found->second;
        glm::vec3 centre = s.WorldCentre();
        // The list is empty only for the first character of a key, so at most one capture per key
        // is asked for. Being sorted nearest first, that character is the closest one, and its
        // picture serves the others that share the key.
        if (pictures.instances.empty() &&
            pictures.atlas.NeedsCapture(s, ImpostorAtlas::ElevationToEye(centre, pass.cameraPosition))) {
            _toCapture.push_back(&s);
        }
        // The cell is picked now, but the atlas may be filled only later, in CaptureImpostors;
        // that works because drawing comes after both.
        float yaw = ImpostorAtlas::YawToEye(*s.GetTransform(), centre, pass.cameraPosition);
        pictures.instances.push_back(
            {centre, s.WorldHalfWidth(), pictures.atlas.Cell(yaw, s.Phase(pictures.atlas.PhaseCount()))});
    }
}

void Renderer::CaptureImpostors(const RenderPass& pass) {
    for (const ImpostorSource* s : _toCapture) {
        // The lookup finds an existing entry, since a source is queued only after its key was
        // added. Capture returns how many draw calls it made.
        _frameStats.drawCalls +=
            _pictures[s->Key()].atlas.Capture(*_backend, *s, pass.cameraPosition, pass.light);
    }
    // Collect only appends to this list, so without the clear the next camera would capture the
    // same characters again.
    _toCapture.clear();
}

void Renderer::DrawOpaque() {
    for (const Batch& b : _batches) {
        // Must come before the mesh or material is touched: a remembered batch holds bare pointers
        // from earlier frames, and only one with matrices was filled for this camera.
        if (b.models.empty()) {
            continue;
        }
        _backend->DrawMeshInstances(*b.mesh, b.submesh, *b.material, b.models.data(), b.models.size());
        _frameStats.drawCalls++;
        _frameStats.instances += static_cast<int>(b.models.size());
        // Counted per copy: a submesh of 12 triangles drawn 50 times adds 600 triangles and 50
        // instances, but one draw call.
        _frameStats.triangles += b.mesh->TriangleCount(b.submesh) * static_cast<int>(b.models.size());
    }
}

void Renderer::DrawImpostors() {
    for (const auto& [key, pictures] : _pictures) {
        // A look stays in the map when none of its characters is a picture for this camera, and
        // then costs no draw.
        if (pictures.instances.empty()) {
            continue;
        }
        _backend->DrawImpostors(*pictures.atlas.Texture(), pictures.atlas.HeightOverWidth(),
                                pictures.instances.data(), pictures.instances.size());
        _frameStats.drawCalls++;
        _frameStats.impostors += static_cast<int>(pictures.instances.size());
        // Each picture is a quad of two triangles.
        _frameStats.triangles += 2 * static_cast<int>(pictures.instances.size());
    }
}

void Renderer::DrawShadows(const Camera& camera, const RenderPass& pass) {
    _shadows.clear();
    Frustum frustum(pass.projection * pass.view);
    for (const BlobShadow* s : ActiveList<BlobShadow>::Items()) {
        if (s->Radius() <= 0 || s->Opacity() <= 0 || !camera.SeesLayer(s->GetSceneObject()->Layer())) {
            continue;
        }
        glm::vec3 p = s->GetTransform()->Position();
        // The shadow lies on the ground below its object, so culling uses this moved point: the
        // shadow can be in view while the object is not.
        p.y = s->GroundHeight();
        if (frustum.IntersectsSphere(p, s->Radius())) {
            // Opacity above 1 is capped here; zero and below were dropped earlier.
            _shadows.push_back({p, s->Radius(), std::min(1.0f, s->Opacity())});
        }
    }
    if (!_shadows.empty()) {
        _backend->DrawShadows(_shadows.data(), _shadows.size());
        _frameStats.drawCalls++;
        _frameStats.triangles += 2 * static_cast<int>(_shadows.size());
    }
}

void Renderer::DrawLines(const RenderPass& pass) {
    _ribbons.clear();
    for (const LineRenderer* line : ActiveList<LineRenderer>::Items()) {
        std::vector<glm::vec3> points = line->WorldPositions();
        // Fewer than two points make no segment. The test also keeps size() - 1 from wrapping
        // round at 0 points and the divisions below from dividing by zero at 1.
        if (points.size() < 2) {
            continue;
        }
        float segments = static_cast<float>(points.size() - 1);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 a = points[i], b = points[i + 1];
            glm::vec3 along = b - a;
            // At right angles both to the segment and to the line from its middle to the eye,
            // which turns the flat of the ribbon towards the camera.
            glm::vec3 side = glm::cross(along, pass.cameraPosition - (a + b) * 0.5f);
            float sideLength = glm::length(side);
            // Two points in the same place, or a segment aimed straight at the eye, give no usable
            // sideways direction, and dividing by its length would spoil the vertices.
            if (glm::length(along) < 1e-6f || sideLength < 1e-9f) {
                continue;
            }
            side /= sideLength;
            // Width and colour change by point number, not by distance. With 5 points, the segment
            // at i = 1 runs from 0.25 to 0.5, so a line widening from 1 to 3 goes from 1.5 to 2
            // there.
            float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
            float w0 = line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t0;
            float w1 = line->StartWidth() + (line->EndWidth() - line->StartWidth()) * t1;
            glm::vec4 c0 = Color::Lerp(line->StartColor(), line->EndColor(), t0).ToVec4();
            glm::vec4 c1 = Color::Lerp(line->StartColor(), line->EndColor(), t1).ToVec4();
            ColorVertex v[4] = {{a - side * w0 * 0.5f, c0},
                                {a + side * w0 * 0.5f, c0},
                                {b + side * w1 * 0.5f, c1},
                                {b - side * w1 * 0.5f, c1}};
            // Two triangles that share the diagonal from v[0] to v[2].
            _ribbons.insert(_ribbons.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
    }
    if (!_ribbons.empty()) {
        _backend->DrawTriangles(_ribbons.data(), _ribbons.size());
        _frameStats.drawCalls++;
        _frameStats.triangles += static_cast<int>(_ribbons.size() / 3);
    }
}

// Merges only entries that are next to each other, because joining any others would break the
// back-to-front order: looks A, A, B, A take three draws, not two.
void Renderer::DrawSeeThrough(const RenderPass&) {
    size_t i = 0;
    std::vector<const ParticleSystem*> systems;
    while (i < _seeThrough.size()) {
        const SeeThrough& first = _seeThrough[i];
        size_t j = i + 1;
        if (first.particles != nullptr) {
            // Neighbouring effects with the same look share one draw.
            systems.assign(1, first.particles);
            while (j < _seeThrough.size() && _seeThrough[j].particles != nullptr &&
                   _seeThrough[j].material == first.material) {
                systems.push_back(_seeThrough[j++].particles);
            }
            DrawParticles(systems, first.material);
        } else {
            _modelScratch.assign(1, first.model);
            // A particle entry has a null mesh, so it ends the run.
            while (j < _seeThrough.size() && _seeThrough[j].mesh == first.mesh &&
                   _seeThrough[j].submesh == first.submesh && _seeThrough[j].material == first.material) {
                _modelScratch.push_back(_seeThrough[j++].model);
            }
            _backend->DrawMeshInstances(*first.mesh, first.submesh, *first.material, _modelScratch.data(),
                                        _modelScratch.size());
            _frameStats.drawCalls++;
            _frameStats.instances += static_cast<int>(_modelScratch.size());
            _frameStats.triangles +=
                first.mesh->TriangleCount(first.submesh) * static_cast<int>(_modelScratch.size());
        }
        // j is one past the run and at least i + 1, so the loop moves on even when nothing could
        // be merged.
        i = j;
    }
}

// Joins the particles of several effects into one draw. They keep the order of their systems and
// are not sorted one by one; the material may be null, for an effect that has none.
void Renderer::DrawParticles(const std::vector<const ParticleSystem*>& systems, const Material* material) {
    _particleScratch.clear();
    for (const ParticleSystem* p : systems) {
        for (const auto& particle : p->Particles()) {
            _particleScratch.push_back(
                {p->WorldPosition(particle), p->SizeAt(particle), p->ColorAt(particle).ToVec4()});
        }
    }
    if (_particleScratch.empty()) {
        return;
    }
    _backend->DrawParticles(material, _particleScratch.data(), _particleScratch.size());
    _frameStats.drawCalls++;
    _frameStats.particles += static_cast<int>(_particleScratch.size());
    _frameStats.triangles += 2 * static_cast<int>(_particleScratch.size());
}

void Renderer::DrawDebug() {
    // Read but not emptied, so that later cameras can draw the same shapes.
    const auto& lines = DebugDraw::Vertices();
    if (!lines.empty()) {
        _backend->DrawLines(lines.data(), lines.size());
        _frameStats.drawCalls++;
    }
}

} // namespace Platform
