#include "platform/app/Engine.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/app/DisplayProbe.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/jobs/JobSystem.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRenderer.h"

namespace Platform {

namespace {
// Off-screen animators may skip their pose. The views are worked out once a frame;
// with no camera at all nothing can be judged off-screen.
AnimationSystem::VisibilityTest SeenByAnyCamera() {
    struct Views {
        long frame = -1;
        std::vector<Frustum> frusta;
    };
    return [views = std::make_shared<Views>()](const glm::vec3& centre, float radius) {
        if (views->frame != Time::FrameCount()) {
            views->frame = Time::FrameCount();
            views->frusta.clear();
            for (Camera* camera : Camera::AllCameras()) {
                views->frusta.emplace_back(camera->ProjectionMatrix() * camera->ViewMatrix());
            }
        }
        if (views->frusta.empty()) {
            return true;
        }
        for (const Frustum& f : views->frusta) {
            if (f.IntersectsSphere(centre, radius)) {
                return true;
            }
        }
        return false;
    };
}
} // namespace

Engine::Engine(SceneHost& host, const LaunchOptions& options) : _host(host) {
    _jobs = std::make_unique<JobSystem>(options.workers);
    _outerJobs = JobSystem::Current();
    JobSystem::SetCurrent(_jobs.get());
    if (!options.headless) {
        WindowOptions w;
        w.width = options.windowWidth;
        w.height = options.windowHeight;
        w.fullscreen = options.fullscreen;
        _window = Window::TryCreate(w);
        if (!_window) {
            Log::Warning("No window could be opened; the game runs headless.");
        } else if (options.screenshotFile.empty() && !DisplayProbe::IsVisible(DisplayProbe::VideoDriver())) {
            // A screenshot keeps the invisible window: it is the only thing that can draw one.
            Log::Info("No display is available (video driver '" + DisplayProbe::VideoDriver() +
                      "'); the game runs headless.");
            _window.reset();
        }
    }
    Input::Reset();
    _inputHook = Input::Attach(host);
    _uiEvents = std::make_unique<UiEventSystem>(host); // after input: it reads this frame's pointer
    _physics = std::make_unique<PhysicsWorld>();
    _navigation = std::make_unique<NavigationWorld>();
    TweenManager::Get();
    AnimationSystem::Get().SetVisibilityTest(SeenByAnyCamera());
    _renderer = Renderer::Create(host, _window.get());
    _uiRenderer = std::make_unique<UiRenderer>(host, *_renderer); // draws over the 3D frame
    _audio = std::make_unique<AudioSystem>(_window ? AudioSystem::Output::Device : AudioSystem::Output::Null);
}

Engine::~Engine() {
    // Scene objects go first: their components still talk to the systems below.
    _host.Clear();
    _audio.reset();
    _uiRenderer.reset();
    _renderer.reset();
    _navigation.reset();
    _physics.reset();
    _uiEvents.reset();
    _host.RemovePhaseHook(_inputHook);
    Input::Reset();
    _window.reset();
    JobSystem::SetCurrent(_outerJobs);
    _jobs.reset();
}

} // namespace Platform
