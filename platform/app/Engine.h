#pragma once

#include "platform/app/LaunchOptions.h"

#include <memory>

namespace Platform {

class SceneHost;
class Window;
class Renderer;
class PhysicsWorld;
class NavigationWorld;
class AudioSystem;
class UiEventSystem;
class UiRenderer;
class JobSystem;

// The engine systems of one run, in the order they must be made and unmade: the
// threads that share the per-enemy loops, the window (when there is a display and the run is not headless),
// input, the UI's pointer dispatch, physics, navigation, tweens, the renderer (GL on the window, else the
// null backend) with the UI drawn over it, and audio (the speakers in a window, else the null device).
class Engine {
public:
    Engine(SceneHost& host, const LaunchOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool HasWindow() const { return _window != nullptr; }
    Window* GetWindow() const { return _window.get(); }
    Renderer& GetRenderer() const { return *_renderer; }

private:
    SceneHost& _host;
    std::unique_ptr<JobSystem> _jobs;
    JobSystem* _outerJobs = nullptr; // current again once this run ends
    std::unique_ptr<Window> _window;
    int _inputHook = 0;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<NavigationWorld> _navigation;
    std::unique_ptr<UiEventSystem> _uiEvents;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiRenderer> _uiRenderer;
    std::unique_ptr<AudioSystem> _audio;
};

} // namespace Platform
