#pragma once

#include "platform/app/LaunchOptions.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class SceneHost;
class Window;
class RunStats;
class OutputFile;

// The program around the game: reads the command line, sets up the scene host and
// content, loads the first scene and runs frames until asked to stop. The game
// plugs in through the hooks, so this layer never includes game code.
class Program {
public:
    struct Hooks {
        // May change the options before anything runs (a replay restores the recorded
        // ones); false stops the run with exit code 1, the reason logged.
        std::function<bool(LaunchOptions&)> prepare;
        // Registers every component type and asset loader content may name.
        std::function<void()> registerTypes;
        // Called once the host and its systems exist, before the first scene loads.
        std::function<void(SceneHost&, const LaunchOptions&)> onStart;
        // Called after every frame; return false to stop the run.
        std::function<bool(SceneHost&)> afterFrame;
        // Called once after onStart however the run ends (its last frame, a failed first
        // scene, an exception), while the host and its objects still exist.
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
    // The run once its output files are open; returns the exit code.
    static int Play(const LaunchOptions& options, const Hooks& hooks, const RunStats& stats,
                    OutputFile& report);
    static bool LoadFirstScene(SceneHost& host, const std::string& scene);
    static void RunHeadless(SceneHost& host, const LaunchOptions& options, const Hooks& hooks);
    // False when a screenshot was asked for and not written.
    static bool RunWindowed(SceneHost& host, Window& window, const LaunchOptions& options,
                            const Hooks& hooks);
    // False when standard output could not take what was printed.
    static bool FlushStandardOutput();
};

} // namespace Platform
