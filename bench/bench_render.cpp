// Frames of a horde drawn by the GL renderer: every character moving every frame, as a
// chasing horde does. The figures that matter on a software rasteriser are the
// triangles sent and the draw calls, reported beside the frame rate.
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

using namespace Platform;

namespace {

enum Limb { Trunk = 0, LeftArm, RightArm, LeftLeg, RightLeg, Limbs };

struct Part {
    const char* mesh;
    int material;
    glm::vec3 position; // from the limb's joint
    glm::vec3 scale;
    Limb limb = Trunk;
};

// Where each limb hangs from the body; arms and legs swing forward and back about it,
// each arm with the opposite leg.
const glm::vec3 Joints[Limbs] = {
    {0, 0, 0}, {-0.37f, 1.33f, 0}, {0.37f, 1.33f, 0}, {-0.14f, 0.7f, 0}, {0.14f, 0.7f, 0}};
const float SwingSign[Limbs] = {0, 1, -1, -1, 1};

// The horde of the first measurements: 12 parts at the primitives' finest
// tessellation, 3,392 triangles a character.
const std::vector<Part> DenseBody = {
    {"capsule", 0, {0, 1, 0}, {0.6f, 0.5f, 0.4f}},
    {"sphere", 1, {0, 1.75f, 0}, {0.5f, 0.5f, 0.5f}},
    {"sphere", 2, {-0.1f, 1.8f, 0.22f}, {0.1f, 0.1f, 0.1f}},
    {"sphere", 2, {0.1f, 1.8f, 0.22f}, {0.1f, 0.1f, 0.1f}},
    {"cylinder", 0, {-0.4f, 1.1f, 0}, {0.15f, 0.3f, 0.15f}},
    {"cylinder", 0, {0.4f, 1.1f, 0}, {0.15f, 0.3f, 0.15f}},
    {"sphere", 1, {-0.4f, 0.75f, 0}, {0.18f, 0.18f, 0.18f}},
    {"sphere", 1, {0.4f, 0.75f, 0}, {0.18f, 0.18f, 0.18f}},
    {"capsule", 3, {-0.15f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}},
    {"capsule", 3, {0.15f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}},
    {"cone", 4, {0, 2.1f, 0}, {0.4f, 0.4f, 0.4f}},
    {"torus", 4, {0, 0.9f, 0}, {0.8f, 0.8f, 0.8f}},
};

// A low-poly character of 17 parts, 448 triangles at its finest: the coarse
// tessellations are its look, and far away they drop further.
const std::vector<Part> ToyBody = {
    {"capsule@2", 0, {0, 1.05f, 0}, {0.55f, 0.4f, 0.4f}},        // torso
    {"sphere@2", 1, {0, 1.72f, 0}, {0.45f, 0.45f, 0.45f}},       // head
    {"sphere@3", 2, {-0.09f, 1.76f, 0.19f}, {0.1f, 0.1f, 0.1f}}, // eyes
    {"sphere@3", 2, {0.09f, 1.76f, 0.19f}, {0.1f, 0.1f, 0.1f}},
    {"cone@2", 4, {0, 2.05f, 0}, {0.35f, 0.3f, 0.35f}},                    // hat
    {"cylinder@2", 0, {0.01f, -0.08f, 0}, {0.13f, 0.14f, 0.13f}, LeftArm}, // upper arms
    {"cylinder@2", 0, {-0.01f, -0.08f, 0}, {0.13f, 0.14f, 0.13f}, RightArm},
    {"cylinder@2", 1, {-0.01f, -0.36f, 0}, {0.11f, 0.13f, 0.11f}, LeftArm}, // forearms
    {"cylinder@2", 1, {0.01f, -0.36f, 0}, {0.11f, 0.13f, 0.11f}, RightArm},
    {"sphere@2", 1, {-0.01f, -0.55f, 0}, {0.15f, 0.15f, 0.15f}, LeftArm}, // hands
    {"sphere@2", 1, {0.01f, -0.55f, 0}, {0.15f, 0.15f, 0.15f}, RightArm},
    {"capsule@2", 3, {0, -0.15f, 0}, {0.2f, 0.16f, 0.2f}, LeftLeg}, // thighs
    {"capsule@2", 3, {0, -0.15f, 0}, {0.2f, 0.16f, 0.2f}, RightLeg},
    {"cylinder@2", 3, {0, -0.45f, 0}, {0.14f, 0.12f, 0.14f}, LeftLeg}, // shins
    {"cylinder@2", 3, {0, -0.45f, 0}, {0.14f, 0.12f, 0.14f}, RightLeg},
    {"cube", 2, {0, -0.65f, 0.06f}, {0.16f, 0.1f, 0.26f}, LeftLeg}, // feet
    {"cube", 2, {0, -0.65f, 0.06f}, {0.16f, 0.1f, 0.26f}, RightLeg},
};

// Each limb's parts joined into one mesh, as the character baker joins a bone's parts.
std::vector<std::shared_ptr<Mesh>> JoinLimbs(const std::vector<Part>& body) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int limb = 0; limb < Limbs; ++limb) {
        nlohmann::json pieces = nlohmann::json::array();
        for (const Part& p : body) {
            if (p.limb == limb) {
                pieces.push_back({{"mesh", p.mesh},
                                  {"slot", p.material},
                                  {"position", {p.position.x, p.position.y, p.position.z}},
                                  {"scale", {p.scale.x, p.scale.y, p.scale.z}}});
            }
        }
        meshes.push_back(
            pieces.empty() ? nullptr : MeshFile::Parse({{"pieces", pieces}}, "limb" + std::to_string(limb)));
    }
    return meshes;
}

struct Character {
    Transform* root;
    Transform* limbs[Limbs];
};

// The game's camera and light from the game scene, so the case sees what a player does.
// The camera hangs from a rig; its place is the rig's transform and its own put together.
bool PlaceGameView(Transform* camera, Camera* view, Transform* sun, Light* light) {
    std::ifstream in(PATCHWORK_SOURCE_ASSETS_DIR "/scenes/Game.scene.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    auto vec3 = [](const nlohmann::json& o, const char* key) {
        const nlohmann::json& j = o.value(key, nlohmann::json::array({0, 0, 0}));
        return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    };
    bool cameraFound = false;
    std::function<void(const nlohmann::json&, glm::mat4)> visit = [&](const nlohmann::json& o,
                                                                      glm::mat4 parent) {
        glm::mat4 local = glm::translate(glm::mat4(1), vec3(o, "position")) *
                          glm::mat4_cast(Rotation::Euler(vec3(o, "rotation")));
        glm::mat4 world = parent * local;
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            std::string type = c.value("type", "");
            if (type == "Camera" && !cameraFound && o.value("active", true)) {
                cameraFound = true;
                camera->SetPosition(glm::vec3(world[3]));
                camera->SetRotation(glm::quat_cast(glm::mat3(world)));
                view->SetFieldOfView(c.value("fieldOfView", 60.0f));
                view->SetClipPlanes(c.value("nearClipPlane", 0.3f), c.value("farClipPlane", 1000.0f));
            } else if (type == "Light") {
                sun->SetRotation(glm::quat_cast(glm::mat3(world)));
                light->SetIntensity(c.value("intensity", 1.0f));
            }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) {
            visit(child, world);
        }
    };
    for (const auto& o : scene.value("objects", nlohmann::json::array())) {
        visit(o, glm::mat4(1));
    }
    return cameraFound;
}

class Horde {
public:
    explicit Horde(benchmark::State& state) : _state(state) {
        WindowOptions options;
        options.vsync = false;
        _window = Window::TryCreate(options);
        if (!_window) {
            state.SkipWithError("no display: run under xvfb-run -a");
            return;
        }
        _renderer = Renderer::Create(_host, _window.get());
        auto* cam = SceneObject::Create("Camera");
        _camera = cam->AddComponent<Camera>();
        auto* sun = SceneObject::Create("Sun");
        _light = sun->AddComponent<Light>();
    }
    bool Ready() const { return _window != nullptr; }
    Camera& View() { return *_camera; }
    Transform& Sun() { return *_light->GetTransform(); }
    Light& SunLight() { return *_light; }
    Renderer& GetRenderer() { return *_renderer; }

    void AddGround(float scale) {
        auto* ground = SceneObject::Create("Surface");
        ground->GetTransform()->SetLocalScale({scale, 1, scale});
        auto* r = ground->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin("plane"));
        r->SetSharedMaterial(Material::LoadFile(PATCHWORK_SOURCE_ASSETS_DIR "/materials/arena_ground.json"));
    }

    void AddCharacter(glm::vec3 at, const std::vector<Part>& body, bool marked) {
        auto* root = SceneObject::Create("Enemy");
        root->GetTransform()->SetPosition(at);
        root->AddComponent<BlobShadow>();
        ImpostorSource* source = marked ? root->AddComponent<ImpostorSource>() : nullptr;
        Character c{root->GetTransform(), {}};
        // Joints only for the limbs the body has, so a body without any is the same tree
        // as before they came.
        for (int limb = 0; limb < Limbs; ++limb) {
            c.limbs[limb] = root->GetTransform();
        }
        for (const Part& p : body) {
            if (p.limb != Trunk && c.limbs[p.limb] == root->GetTransform()) {
                auto* joint = SceneObject::Create("Joint", root->GetTransform());
                joint->GetTransform()->SetLocalPosition(Joints[p.limb]);
                c.limbs[p.limb] = joint->GetTransform();
            }
        }
        for (const Part& p : body) {
            auto* part = SceneObject::Create(p.mesh, c.limbs[p.limb]);
            part->GetTransform()->SetLocalPosition(p.position);
            part->GetTransform()->SetLocalScale(p.scale);
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::Builtin(p.mesh));
            r->SetSharedMaterial(_materials[p.material]);
        }
        if (source != nullptr && _reducedBody == &body) {
            std::vector<ReducedPart> reduced;
            for (int limb = 0; limb < Limbs; ++limb) {
                if (_reducedMeshes[limb]) {
                    reduced.push_back({Ref<Transform>(c.limbs[limb]),
                                       _reducedMeshes[limb],
                                       {std::begin(_materials), std::end(_materials)}});
                }
            }
            source->SetReduced(std::move(reduced));
        }
        _characters.push_back(c);
    }

    // Characters of this body added from now on carry reduced parts.
    void GiveReducedParts(const std::vector<Part>& body) {
        _reducedBody = &body;
        _reducedMeshes = JoinLimbs(body);
    }

    // Turns every character and swings its limbs, as running characters do.
    void Animate(int frame) {
        for (size_t i = 0; i < _characters.size(); ++i) {
            Character& c = _characters[i];
            c.root->SetRotation(Rotation::Euler(0, static_cast<float>((frame + i) % 360), 0));
            float phase = std::sin(static_cast<float>(frame + i) * 0.3f) * 30.0f;
            for (int limb = LeftArm; limb < Limbs; ++limb) {
                if (c.limbs[limb] != c.root) {
                    c.limbs[limb]->SetLocalRotation(Rotation::Euler(phase * SwingSign[limb], 0, 0));
                }
            }
        }
    }

    void Run(const std::string& shotName) {
        int frame = 0;
        // The first frame takes the characters' pictures; the loop measures the frames after it.
        Animate(frame++);
        _host.Frame(1.0 / 60);
        _window->Present();
        for (auto _ : _state) {
            Animate(frame++);
            _window->PumpEvents();
            _host.Frame(1.0 / 60);
            _window->Present();
            glFinish(); // count the GPU's work in the frame, not only the submission
        }
        const RenderStats& s = _renderer->FrameStats();
        _state.counters["draw_calls"] = s.drawCalls;
        _state.counters["triangles"] = s.triangles;
        _state.counters["instances"] = s.instances;
        _state.counters["impostors"] = s.impostors;
        _state.counters["reduced"] = s.reduced; // characters drawn from their joined limbs
        _state.counters["fps"] =
            benchmark::Counter(static_cast<double>(_state.iterations()), benchmark::Counter::kIsRate);
        if (const char* dir = std::getenv("PATCHWORK_BENCH_SCREENSHOTS")) {
            _host.Frame(1.0 / 60);
            std::string file = std::string(dir) + "/" + shotName + ".png";
            Screenshot::WritePng(Screenshot::ReadBackBuffer(Screen::Width(), Screen::Height()), file);
            _window->Present();
        }
    }

private:
    benchmark::State& _state;
    SceneHost _host;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    Camera* _camera = nullptr;
    Light* _light = nullptr;
    std::vector<Character> _characters;
    const std::vector<Part>* _reducedBody = nullptr;
    std::vector<std::shared_ptr<Mesh>> _reducedMeshes;
    std::shared_ptr<Material> _materials[5] = {std::make_shared<Material>(Color(0.8f, 0.3f, 0.3f)),
                                               std::make_shared<Material>(Color(0.9f, 0.8f, 0.6f)),
                                               std::make_shared<Material>(Color(0.05f, 0.05f, 0.05f)),
                                               std::make_shared<Material>(Color(0.2f, 0.2f, 0.6f)),
                                               std::make_shared<Material>(Color(0.9f, 0.9f, 0.2f))};
};

// The first measurements' scene: a square of dense characters under a camera 40 m up
// and back.
void BM_RenderHorde(benchmark::State& state) {
    Horde horde(state);
    if (!horde.Ready()) {
        return;
    }
    horde.View().GetTransform()->SetPosition({0, 40, -40});
    horde.View().GetTransform()->LookAt(glm::vec3(0));
    horde.View().SetFieldOfView(60);
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        horde.AddCharacter({(i % side - side / 2) * 1.2f, 0, (i / side - side / 2) * 1.2f}, DenseBody,
                           state.range(1) != 0);
    }
    horde.Run("horde_" + std::to_string(count) + (state.range(1) != 0 ? "_marked" : ""));
    if (horde.GetRenderer().FrameStats().drawCalls > 50) {
        state.SkipWithError("more than 50 draw calls for the horde");
    }
}

enum Layout { Ring = 0, OnScreen = 1 };

// The game's camera over the game's ground with the hero at the origin: the horde on
// the spawn ring (30 to 90 m out, where enemies appear, all of it outside the camera's
// view, so the frame costs what culling leaves) or all of it in view; with or without
// each limb's parts joined into a reduced mesh.
void BM_RenderGameView(benchmark::State& state) {
    Horde horde(state);
    if (!horde.Ready()) {
        return;
    }
    if (!PlaceGameView(horde.View().GetTransform(), &horde.View(), &horde.Sun(), &horde.SunLight())) {
        state.SkipWithError("the game scene has no camera");
        return;
    }
    if (state.range(3) != 0) {
        horde.GiveReducedParts(ToyBody);
    }
    horde.AddGround(4);
    const int count = static_cast<int>(state.range(0));
    const auto layout = static_cast<Layout>(state.range(1));
    if (state.range(2) == 0) {
        horde.GetRenderer().SetTriangleBudget(INT_MAX); // detail levels alone, no pictures
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    if (layout == Ring) {
        for (int i = 0; i < count; ++i) {
            // Even over the ring's area.
            float radius = std::sqrt(30.0f * 30.0f + unit(random) * (90.0f * 90.0f - 30.0f * 30.0f));
            float angle = unit(random) * 6.2831853f;
            horde.AddCharacter({std::cos(angle) * radius, 0, std::sin(angle) * radius}, ToyBody, true);
        }
    } else {
        // Spread over the ground the camera sees, head and feet inside the picture.
        const Camera& view = horde.View();
        auto inView = [&](glm::vec3 p) {
            for (glm::vec3 q : {p, p + glm::vec3(0, 2.2f, 0)}) {
                glm::vec3 v = view.WorldToViewportPoint(q);
                if (v.z <= 0 || v.x < 0.03f || v.x > 0.97f || v.y < 0.03f || v.y > 0.97f) {
                    return false;
                }
            }
            return true;
        };
        int placed = 0;
        while (placed < count) {
            glm::vec3 p(unit(random) * 40 - 20, 0, unit(random) * 40 - 20);
            if (inView(p)) {
                horde.AddCharacter(p, ToyBody, true);
                ++placed;
            }
        }
    }
    horde.Run(std::string(layout == Ring ? "ring_" : "view_") + std::to_string(count) +
              (state.range(2) != 0 ? "" : "_nopictures") + (state.range(3) != 0 ? "" : "_noreduced"));
    const RenderStats& s = horde.GetRenderer().FrameStats();
    int triangleLimit = layout == Ring ? 250000 : 200000;
    if (state.range(2) != 0 && (s.triangles > triangleLimit || s.drawCalls > 50)) {
        // An errored run's counters are not shown: the figures go into the message.
        static std::string message;
        message = "over the frame's triangle or draw-call target: " + std::to_string(s.triangles) +
                  " triangles, " + std::to_string(s.drawCalls) + " draw calls, " +
                  std::to_string(s.impostors) + " pictures";
        state.SkipWithError(message.c_str());
    }
}

} // namespace

// Arguments: characters, marked as characters (pictures allowed).
BENCHMARK(BM_RenderHorde)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
// Arguments: characters, layout (0 ring, 1 all in view), pictures allowed, reduced parts.
BENCHMARK(BM_RenderGameView)
    ->Args({2000, Ring, 1, 1})
    ->Args({1000, OnScreen, 1, 1})
    ->Args({1000, OnScreen, 1, 0})
    ->Args({1000, OnScreen, 0, 1})
    ->Args({1000, OnScreen, 0, 0})
    ->Args({2000, OnScreen, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
