#pragma once

#include "platform/app/LaunchOptions.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class SceneHost;
class Window;

// The program around the game: reads the command line, sets up the scene host and
// content, loads the first scene and runs frames until asked to stop. The game
// plugs in through the hooks, so this layer never includes game code.
class Program {
public:
    struct Hooks {
        // Registers every component type and asset loader content may name.
        std::function<void()> registerTypes;
        // Called once the host and its systems exist, before the first scene loads.
        std::function<void(SceneHost&, const LaunchOptions&)> onStart;
        // Called after every frame; return false to stop the run.
        std::function<bool(SceneHost&)> afterFrame;
        // Called after the last frame, while the host and its objects still exist.
        std::function<void()> onStop;
        // Adds game figures to the run report.
        std::function<void(nlohmann::json&)> fillReport;
    };

    static constexpr const char* Version = "0.1.0";
    static int Main(int argc, char** argv, const Hooks& hooks);
    static int Run(const LaunchOptions& options, const Hooks& hooks);
    // The engine's own component types and loaders, by name for content.
    static void RegisterEngineTypes();

private:
    static long FrameLimit(const LaunchOptions& options, double step);
    static void RunHeadless(SceneHost& host, const LaunchOptions& options, const Hooks& hooks);
    static void RunWindowed(SceneHost& host, Window& window, const LaunchOptions& options,
                            const Hooks& hooks);
};

} // namespace Platform
