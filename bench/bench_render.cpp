// One frame of a horde: N characters of 12 primitive parts each, every character
// moving every frame (as a chasing horde does), drawn by the GL renderer.
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <epoxy/gl.h>

using namespace Platform;

namespace {

struct Part {
    const char* mesh;
    int material;
    glm::vec3 position;
    glm::vec3 scale;
};

// A small humanoid: body, head, eyes, arms, hands, legs, a hat and a belt.
const Part Body[12] = {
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

void BM_RenderHorde(benchmark::State& state) {
    SceneHost host;
    WindowOptions options;
    options.vsync = false;
    auto window = Window::TryCreate(options);
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    auto renderer = Renderer::Create(host, window.get());
    std::shared_ptr<Material> materials[5] = {std::make_shared<Material>(Color(0.8f, 0.3f, 0.3f)),
                                              std::make_shared<Material>(Color(0.9f, 0.8f, 0.6f)),
                                              std::make_shared<Material>(Color(0.05f, 0.05f, 0.05f)),
                                              std::make_shared<Material>(Color(0.2f, 0.2f, 0.6f)),
                                              std::make_shared<Material>(Color(0.9f, 0.9f, 0.2f))};

    auto* cam = SceneObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 40, -40});
    cam->GetTransform()->LookAt(glm::vec3(0));
    cam->AddComponent<Camera>()->SetFieldOfView(60);

    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Transform*> roots;
    for (int i = 0; i < count; ++i) {
        auto* root = SceneObject::Create("Enemy");
        root->GetTransform()->SetPosition({(i % side - side / 2) * 1.2f, 0, (i / side - side / 2) * 1.2f});
        root->AddComponent<BlobShadow>();
        for (const Part& p : Body) {
            auto* part = SceneObject::Create(p.mesh, root->GetTransform());
            part->GetTransform()->SetLocalPosition(p.position);
            part->GetTransform()->SetLocalScale(p.scale);
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::Builtin(p.mesh));
            r->SetSharedMaterial(materials[p.material]);
        }
        roots.push_back(root->GetTransform());
    }

    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < roots.size(); ++i) {
            roots[i]->SetRotation(Rotation::Euler(0, static_cast<float>((frame + i) % 360), 0));
        }
        window->PumpEvents();
        host.Frame(1.0 / 60);
        window->Present();
        glFinish(); // count the GPU's work in the frame, not only the submission
        ++frame;
    }
    state.counters["draw_calls"] = renderer->FrameStats().drawCalls;
    state.counters["instances"] = renderer->FrameStats().instances;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (renderer->FrameStats().drawCalls > 50) {
        state.SkipWithError("more than 50 draw calls for the horde");
    }
}

} // namespace

BENCHMARK(BM_RenderHorde)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
