/*
 * Takes the process from its command line to an exit code. Main parses the arguments and either
 * prints text or calls Run, which lets the game adjust the options, opens the output files and
 * turns an exception from Play into a logged error and code 1. Play builds the host, the content,
 * the engine and the game session in that order, loads the first scene and hands over to the
 * windowed or the headless loop. Both loops ask a RunLength how long each step is and when to end.
 */
#include "platform/app/Program.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/EventJournal.h"
#include "platform/app/HookSession.h"
#include "platform/app/OutputFile.h"
#include "platform/app/RunLength.h"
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
#include "platform/input/Input.h"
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
    // Messages show only what follows the last slash: "/usr/bin/patchwork" becomes "patchwork".
    if (auto slash = name.rfind('/'); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    CommandLine::Result parsed = CommandLine::Parse(argc, argv);
    if (!parsed.Ok()) {
        std::cerr << name << ": " << parsed.error << "\nTry '" << name << " --help'.\n";
        return CommandLine::UsageError;
    }
    int code = 0;
    if (parsed.options.showHelp) {
        std::cout << CommandLine::Usage(name);
    } else if (parsed.options.showVersion) {
        std::cout << "patchwork " << Version << "\n";
    } else {
        code = Run(parsed.options, hooks);
    }
    // Buffered output can fail as late as this flush. A run that had already failed keeps its own
    // code; a successful one becomes 1.
    if (!FlushStandardOutput()) {
        std::cerr << name << ": standard output could not be written\n";
        return code != 0 ? code : 1;
    }
    return code;
}

// Checks both C++ and C output, because the help text goes through std::cout and Play's summary
// through printf. ferror also reports a failure from an earlier write.
bool Program::FlushStandardOutput() {
    std::cout.flush();
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::cout.good();
}

// Has to run before the first scene loads, since content refers to these types by name. The layer
// resolver is called with a name from content and looks it up at that moment.
void Program::RegisterEngineTypes() {
    ContentTypes::Register();
    PhysicsTypes::Register();
    NavigationTypes::Register();
    AnimationTypes::Register();
    RenderTypes::Register();
    AudioTypes::Register();
    UiTypes::Register();
    ObjectBuilder::SetLayerResolver([](const std::string& name) { return LayerMask::NameToLayer(name); });
}

int Program::Run(const LaunchOptions& asked, const Hooks& hooks) {
    // Made before the prepare hook and the file opening, so errors logged there are counted too.
    RunStats stats;
    LaunchOptions options = asked;
    if (hooks.prepare && !hooks.prepare(options)) {
        return 1;
    }
    // The outputs are opened before anything runs, so a path that cannot be written
    // fails the run at once instead of after it.
    OutputFile report("report");
    if (!options.reportFile.empty() && !report.Open(options.reportFile)) {
        return 1;
    }
    if (!options.eventsFile.empty() && !EventJournal::Open(options.eventsFile)) {
        return 1;
    }
    // Stays 1 when Play throws. The report is then left empty, because Play writes it only at its
    // very end.
    int code = 1;
    try {
        code = Play(options, hooks, stats, report);
    } catch (const std::exception& ex) {
        Log::Error(std::string("The run stopped: ") + ex.what());
    }
    // Both files are closed before either result is tested; joining the calls with && would skip
    // the report's Close whenever the journal failed.
    bool eventsWritten = EventJournal::Close();
    bool reportWritten = report.Close();
    return eventsWritten && reportWritten ? code : 1;
}

int Program::Play(const LaunchOptions& options, const Hooks& hooks, const RunStats& stats,
                  OutputFile& report) {
    // Settings assets may point at templates of an earlier run's host, gone with it; each
    // run loads its content afresh.
    AssetLibrary::ClearCache();
    // Declared first so that it is destroyed last: on every way out the session goes, then the
    // engine, the scene source and finally the host.
    SceneHost host;
    PreferencesSaver::Attach(host);
    Random::Seed(options.seed);
    // A run starts with nothing held and no virtual axes.
    Input::Reset();
    AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
    AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    RegisterEngineTypes();
    if (hooks.registerTypes) {
        hooks.registerTypes();
    }
    JsonSceneSource source;
    host.SetSceneSource(&source);
    Engine engine(host, options);
    if (!options.screenshotFile.empty() && !engine.HasWindow()) {
        Log::Error("A screenshot needs a window, and none could be opened.");
        return 1;
    }
    // The game sees how the run really goes: a run that found no display is headless.
    LaunchOptions effective = options;
    effective.headless = !engine.HasWindow();
    // Declared after the engine, so the game lets go of the host before the engine clears it.
    HookSession session(hooks, host, effective);
    if (!LoadFirstScene(host, options.scene)) {
        return 1;
    }

    // Taken after the first scene has loaded, so the real seconds reported leave loading out.
    auto started = std::chrono::steady_clock::now();
    bool played = true;
    if (engine.HasWindow()) {
        played = RunWindowed(host, *engine.GetWindow(), options, hooks);
    } else {
        RunHeadless(host, options, hooks);
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Stopped before the figures are gathered, so errors logged by the stop hook still count. It
    // also means fillReport runs after onStop and cannot rely on anything that hook released.
    session.Stop();

    nlohmann::json summary = stats.Report(host.ActiveSceneName(), options.seed, real);
    if (hooks.fillReport) {
        hooks.fillReport(summary);
    }
    std::printf("%s\n", stats.SummaryLine(host.ActiveSceneName(), options.seed, real).c_str());
    report.Write(summary.dump(2) + "\n");
    return played ? 0 : 1;
}

// Turns a failed load into a plain false, so Play returns 1 in the ordinary way and the session's
// destructor runs the stop hook.
bool Program::LoadFirstScene(SceneHost& host, const std::string& scene) {
    try {
        host.LoadScene(scene);
        return true;
    } catch (const std::exception& ex) {
        Log::Error(ex.what());
        return false;
    }
}

void Program::RunHeadless(SceneHost& host, const LaunchOptions& options, const Hooks& hooks) {
    // A fixed step, so that a seed reproduces a run exactly.
    const double step = RunLength::HeadlessStep(options.speed);
    // Written as a negated range test so that NaN, which fails every comparison, is warned about
    // as well. A speed of 50 is clamped to 20 and reported as such; NaN or infinity plays at 1.
    if (!(options.speed >= RunLength::MinSpeed && options.speed <= RunLength::MaxSpeed)) {
        Log::Warning("A speed of " + std::to_string(options.speed) + " cannot be stepped; the run plays at " +
                     std::to_string(step / RunLength::BaseStep) + ".");
    }
    // With neither frames nor seconds given, the true makes this run last ten seconds of clock
    // time.
    RunLength length(options, true);
    while (!length.IsOver() && !Application::IsQuitRequested()) {
        // The final step is shortened to fit: with a step of 1/3 s and 0.1 s left, the frame gets
        // 0.1 s.
        host.Frame(length.NextStep(step));
        if (hooks.afterFrame && !hooks.afterFrame(host)) {
            break;
        }
    }
}

bool Program::RunWindowed(SceneHost& host, Window& window, const LaunchOptions& options, const Hooks& hooks) {
    FramePacer pacer;
    // The false leaves a run without limits open-ended, so it goes on until a quit or the
    // afterFrame hook stops it.
    RunLength length(options, false);
    while (!length.IsOver()) {
        Window::Events events = window.PumpEvents();
        if (events.quit || Application::IsQuitRequested()) {
            break;
        }
        // Events are still pumped on each pass while minimised, so a quit request is noticed.
        if (window.IsMinimised()) {
            window.WaitForEvent(100); // nothing is drawn, so nothing runs
            continue;
        }
        // A target of zero or less means none was set, and 60 is used.
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        double delta = pacer.Wait(fps);
        // A run of set length steps evenly, so it plays the same whatever the machine.
        double step = length.NextStep(length.IsLimited() ? RunLength::BaseStep : delta);
        // Asked before the frame runs, because the answer adds this frame to what the clock shows.
        // In a run of 10 frames, the tenth sees 9 done and 9 + 1 >= 10; asked afterwards, it would
        // be one frame early.
        bool last = length.IsLastFrame(step);
        host.Frame(step);
        if (!options.screenshotFile.empty() && last) {
            window.RequestScreenshot(options.screenshotFile);
        }
        window.Present();
        if (hooks.afterFrame && !hooks.afterFrame(host)) {
            break;
        }
    }
    if (options.screenshotFile.empty()) {
        return true;
    }
    if (!window.LastScreenshotWritten()) {
        Log::Error("The screenshot " + options.screenshotFile + " could not be written.");
        return false;
    }
    return true;
}

} // namespace Platform
