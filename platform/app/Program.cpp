#include "platform/app/Program.h"

#include "platform/app/CommandLine.h"
#include "platform/app/EventJournal.h"
#include "platform/app/RunStats.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"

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

int Program::Run(const LaunchOptions& options, const Hooks& hooks) {
    RunStats stats;
    SceneHost host;
    Random::Seed(options.seed);
    AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
    AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    ContentTypes::Register();
    if (hooks.registerTypes) {
        hooks.registerTypes();
    }
    JsonSceneSource source;
    host.SetSceneSource(&source);
    if (!options.eventsFile.empty() && !EventJournal::Open(options.eventsFile)) {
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

    // Headless runs use a fixed step so that a seed reproduces a run exactly.
    const double step = 1.0 / 60.0;
    long frameLimit = -1;
    if (options.frames) {
        frameLimit = *options.frames;
    } else if (options.seconds) {
        frameLimit = static_cast<long>(std::ceil(*options.seconds / (step * options.speed) - 1e-9));
    } else {
        frameLimit = 600; // ten seconds when nothing says how long
    }
    auto started = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frameLimit; ++frame) {
        host.Frame(step * options.speed);
        if (hooks.afterFrame && !hooks.afterFrame(host)) {
            break;
        }
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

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

} // namespace Platform
