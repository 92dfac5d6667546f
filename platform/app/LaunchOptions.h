#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// What the program was asked to do, from its command line.
struct LaunchOptions {
    bool headless = false;
    bool autopilot = false;
    bool randomSteering = false; // the autopilot's baseline: it steers at random
    bool oneLife = false;        // the run ends once the hero has fallen
    bool untilPlayable = false;  // the run ends at the level's first frame that waits for the player
    bool fullscreen = false;
    std::optional<double> seconds; // stop after this much game time
    std::optional<int> frames;     // stop after this many frames
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string scene = "Boot";
    std::string reportFile;
    std::string eventsFile;
    std::string screenshotFile;
    std::string recordFile; // the player's input per frame, to play the run again
    std::string replayFile;
    double speed = 1.0;  // time scale multiplier of the fixed step, headless
    int horde = 0;       // enemies the game places at once when its level loads
    bool cheats = false; // the game's development keys answer
    // Threads that share the per-enemy loops, the main one counted (0 and 1: the main
    // one alone). The loops shared today are short: handing them out costs more than it
    // spares (bench_world, bench_animation), so more threads are only on request.
    int workers = 1;
    int windowWidth = 540;
    int windowHeight = 960;
    bool showHelp = false;
    bool showVersion = false;
};

} // namespace Platform
