#include "platform/app/Program.h"

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/EventJournal.h"
#include "platform/app/RunStats.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesSaver.h"
#include "platform/ui/UiTypes.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace Platform {

int Program::Main(int argc, char** argv, const Hooks& hooks) {
    std::string name = argc > 0 ? argv[0] : "patchwork";
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    CommandLine::Result parsed = CommandLine::Parse(argc, argv);
    if (!parsed.Ok()) {
        std::cerr << name << ": " << parsed.error << "\nTry '" << name << " --help'.\n";
        return CommandLine::UsageError;
    }
    if (parsed.options.showHelp) {
        std::cout << CommandLine::Usage(name);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::cout << "patchwork " << Version << "\n";
        return 0;
    }
    return Run(parsed.options, hooks);
}

void Program::RegisterEngineTypes() {
    ContentTypes::Register();
    PhysicsTypes::Register();
    NavigationTypes::Register();
    RenderTypes::Register();
    AudioTypes::Register();
    InputTypes::Register();
    UiTypes::Register();
    ObjectBuilder::SetLayerResolver([](const std::string& name) { return LayerMask::NameToLayer(name); });
}

long Program::FrameLimit(const LaunchOptions& options, double step) {
    if (options.frames) {
        return *options.frames;
    }
    if (options.seconds) {
        return static_cast<long>(std::ceil(*options.seconds / step - 1e-9));
    }
    return -1;
}

int Program::Run(const LaunchOptions& options, const Hooks& hooks) {
    RunStats stats;
    SceneHost host;
    PreferencesSaver::Attach(host);
    Random::Seed(options.seed);
    AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
    AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    RegisterEngineTypes();
    if (hooks.registerTypes) {
        hooks.registerTypes();
    }
    JsonSceneSource source;
    host.SetSceneSource(&source);
    if (!options.eventsFile.empty() && !EventJournal::Open(options.eventsFile)) {
        return 1;
    }
    Engine engine(host, options);
    if (!options.screenshotFile.empty() && !engine.HasWindow()) {
        Log::Error("A screenshot needs a window, and none could be opened.");
        EventJournal::Close();
        return 1;
    }
    if (hooks.onStart) {
        hooks.onStart(host, options);
    }
    try {
        host.LoadScene(options.scene);
    } catch (const std::exception& ex) {
        Log::Error(ex.what());
        EventJournal::Close();
        return 1;
    }

    auto started = std::chrono::steady_clock::now();
    if (engine.HasWindow()) {
        RunWindowed(host, *engine.GetWindow(), options, hooks);
    } else {
        RunHeadless(host, options, hooks);
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (hooks.onStop) {
        hooks.onStop();
    }

    nlohmann::json report = stats.Report(host.ActiveSceneName(), options.seed, real);
    if (hooks.fillReport) {
        hooks.fillReport(report);
    }
    std::printf("%s\n", stats.SummaryLine(host.ActiveSceneName(), options.seed, real).c_str());
    if (!options.reportFile.empty()) {
        std::ofstream out(options.reportFile);
        out << report.dump(2) << "\n";
        if (!out) {
            Log::Error("The report file " + options.reportFile + " could not be written.");
        }
    }
    EventJournal::Close();
    return 0;
}

void Program::RunHeadless(SceneHost& host, const LaunchOptions& options, const Hooks& hooks) {
    // A fixed step, so that a seed reproduces a run exactly.
    const double step = 1.0 / 60.0 * options.speed;
    long limit = FrameLimit(options, step);
    if (limit < 0) {
        limit = static_cast<long>(std::ceil(10.0 / step)); // ten seconds when nothing says how long
    }
    for (long frame = 0; frame < limit && !Application::IsQuitRequested(); ++frame) {
        host.Frame(step);
        if (hooks.afterFrame && !hooks.afterFrame(host)) {
            break;
        }
    }
}

void Program::RunWindowed(SceneHost& host, Window& window, const LaunchOptions& options, const Hooks& hooks) {
    FramePacer pacer;
    long limit = FrameLimit(options, 1.0 / 60.0);
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        Window::Events events = window.PumpEvents();
        if (events.quit || Application::IsQuitRequested()) {
            break;
        }
        if (window.IsMinimised()) {
            window.WaitForEvent(100); // nothing is drawn, so nothing runs
            --frame;
            continue;
        }
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        double delta = pacer.Wait(fps);
        host.Frame(options.frames || options.seconds ? 1.0 / 60.0 : delta);
        if (!options.screenshotFile.empty() && frame == limit - 1) {
            window.RequestScreenshot(options.screenshotFile);
        }
        window.Present();
        if (hooks.afterFrame && !hooks.afterFrame(host)) {
            break;
        }
    }
    if (!options.screenshotFile.empty()) {
        if (!window.LastScreenshotWritten()) {
            Log::Error("The screenshot " + options.screenshotFile + " could not be written.");
        }
    }
}

} // namespace Platform
