/*
 * Turns the program's arguments into a LaunchOptions, or into one message saying why they can't be
 * used. Parse looks each flag up in two tables: switches, which stand alone, and valued flags,
 * whose setters check the text and store it in the options. The loop walks the arguments left to
 * right and returns at the first error, so the options may then be half filled and Ok has to be
 * asked before they are used. A flag given twice keeps its later value. Number parsing goes
 * through the small helpers on top, which accept a text whole or not at all.
 */
#include "platform/app/CommandLine.h"

#include "platform/app/RunLength.h"
#include "platform/jobs/JobSystem.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace Platform {

namespace {
// The whole text must be the number: no blanks, signs of plus, hex or trailing
// characters, and nothing that overflows or is not finite.
bool ParseDouble(const std::string& text, double& out) {
    // from_chars stops at the first character it can't use, so comparing p with the end is what
    // refuses "5x". It also reads "inf" and "nan", hence the isfinite test. The result in out
    // means something only when this returns true.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// Writes limits into messages without an exponent, in the fewest digits that read back as the same
// value: 1e6 becomes 1000000 and 0.01 stays 0.01. A value too long for the buffer comes out as
// "?".
std::string Number(double value) {
    char text[32];
    auto [p, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, p) : std::string("?");
}

// Parses into long long so that callers can check their range before narrowing to int: 3000000000
// is read correctly and then refused, instead of wrapping in the cast. A minus sign is accepted,
// so callers test the lower bound themselves.
bool ParseInt(const std::string& text, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping to a huge
// number.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
} // namespace

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    // The setters below capture this reference, so they write straight into the result being
    // built. They live no longer than this call.
    LaunchOptions& o = r.options;
    using Setter = std::function<std::string(const std::string&)>; // returns an error or ""
    // A switch added here also needs its own branch in the chain below; without one it falls into
    // the last else and asks for the help text.
    const std::map<std::string, bool> switches{
        {"--headless", true},        {"--autopilot", true},     {"--fullscreen", true}, {"--help", true},
        {"--random-steering", true}, {"--one-life", true},      {"-h", true},           {"--version", true},
        {"--cheats", true},          {"--until-playable", true}};
    const std::map<std::string, Setter> valued{
        {"--seconds",
         [&](const std::string& v) {
             double d;
             // The parse comes first in the condition, so d is never read unset. The upper limit
             // itself is accepted, zero is not.
             if (!ParseDouble(v, d) || d <= 0 || d > RunLength::MaxSeconds) {
                 return "--seconds needs a positive number of seconds, at most " +
                        Number(RunLength::MaxSeconds) + ", not '" + v + "'";
             }
             o.seconds = d;
             return std::string();
         }},
        {"--frames",
         [&](const std::string& v) {
             long long n;
             if (!ParseInt(v, n) || n <= 0 || n > MaxFrames) {
                 return "--frames needs a positive whole number, at most " + std::to_string(MaxFrames) +
                        ", not '" + v + "'";
             }
             o.frames = static_cast<int>(n);
             return std::string();
         }},
        {"--horde",
         [&](const std::string& v) {
             long long n;
             if (!ParseInt(v, n) || n < 0 || n > MaxHorde) {
                 return "--horde needs a whole number of enemies from 0 to " + std::to_string(MaxHorde) +
                        ", not '" + v + "'";
             }
             o.horde = static_cast<int>(n);
             return std::string();
         }},
        {"--workers",
         [&](const std::string& v) {
             long long n;
             if (!ParseInt(v, n) || n < 0 || n > JobSystem::MaxWorkers) {
                 return "--workers needs a whole number of threads from 0 to " +
                        std::to_string(JobSystem::MaxWorkers) + ", not '" + v + "'";
             }
             o.workers = static_cast<int>(n);
             return std::string();
         }},
        {"--seed",
         [&](const std::string& v) {
             // Every 64-bit value is a valid seed, so the parse is the whole check;
             // 18446744073709551616 fails there as out of range.
             if (!ParseUnsigned(v, o.seed)) {
                 return std::string("--seed needs a whole number from 0 to 18446744073709551615, not '") + v +
                        "'";
             }
             // Tells an explicit "--seed 1" from the default, which is also 1.
             o.seedGiven = true;
             return std::string();
         }},
        {"--speed",
         [&](const std::string& v) {
             double d;
             // A speed outside the limits is an error here, whereas RunLength::HeadlessStep clamps
             // it.
             if (!ParseDouble(v, d) || d < RunLength::MinSpeed || d > RunLength::MaxSpeed) {
                 return "--speed needs a number from " + Number(RunLength::MinSpeed) + " to " +
                        Number(RunLength::MaxSpeed) + ", not '" + v + "'";
             }
             o.speed = d;
             return std::string();
         }},
        {"--window",
         [&](const std::string& v) {
             auto x = v.find('x');
             long long w, h;
             // The npos test must come first: x + 1 would wrap to 0, both halves would be the
             // whole text, and "960" would pass as 960x960. With "540x960x2" the second half is
             // "960x2", which ParseInt refuses.
             if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                 w < 64 || h < 64 || w > 16384 || h > 16384) {
                 return std::string("--window needs WIDTHxHEIGHT in pixels (64 to 16384), not '") + v + "'";
             }
             o.windowWidth = static_cast<int>(w);
             o.windowHeight = static_cast<int>(h);
             return std::string();
         }},
        {"--scene",
         [&](const std::string& v) {
             if (v.empty() || v.find('/') != std::string::npos || v.find("..") != std::string::npos) {
                 return std::string("--scene needs a scene name, not '") + v + "'";
             }
             o.scene = v;
             return std::string();
         }},
        {"--report",
         [&](const std::string& v) {
             // File options are stored as given; a path that can't be opened is not a command line
             // error.
             o.reportFile = v;
             return std::string();
         }},
        {"--events",
         [&](const std::string& v) {
             o.eventsFile = v;
             return std::string();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshotFile = v;
             return std::string();
         }},
        {"--record",
         [&](const std::string& v) {
             o.recordFile = v;
             return std::string();
         }},
        {"--replay",
         [&](const std::string& v) {
             o.replayFile = v;
             return std::string();
         }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits at the first '=', so "--report=a=b.json" keeps "a=b.json" as its value. Flags
        // with a single dash are not split.
        if (auto eq = flag.find('='); eq != std::string::npos && flag.rfind("--", 0) == 0) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasInlineValue = true;
        }
        if (switches.count(flag) != 0) {
            // Without this, "--headless=false" would turn headless on.
            if (hasInlineValue) {
                r.error = flag + " takes no value";
                return r;
            }
            if (flag == "--headless") {
                o.headless = true;
            } else if (flag == "--autopilot") {
                o.autopilot = true;
            } else if (flag == "--random-steering") {
                o.randomSteering = true;
            } else if (flag == "--one-life") {
                o.oneLife = true;
            } else if (flag == "--fullscreen") {
                o.fullscreen = true;
            } else if (flag == "--version") {
                o.showVersion = true;
            } else if (flag == "--cheats") {
                o.cheats = true;
            } else if (flag == "--until-playable") {
                o.untilPlayable = true;
            } else {
                // Reached by --help and -h.
                o.showHelp = true;
            }
            continue;
        }
        auto setter = valued.find(flag);
        if (setter == valued.end()) {
            // Quotes the argument as typed, including any "=value" already cut from flag.
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
        // Asks whether '=' was there, not whether the value is empty, so "--seconds=" goes to its
        // setter and is refused instead of swallowing the next argument.
        if (!hasInlineValue) {
            if (i + 1 >= args.size()) {
                r.error = flag + " needs a value";
                return r;
            }
            // Takes the next argument whatever it looks like, so "--seconds -1" gets the setter's
            // own message. Advancing i keeps it from being read as a flag.
            value = args[++i];
        }
        r.error = setter->second(value);
        if (!r.error.empty()) {
            return r;
        }
    }
    return r;
}

// The defaults and ranges here are typed by hand, unlike those in the error messages. A change to
// LaunchOptions, the speed limits or the flag tables has to be repeated in this text.
std::string CommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Runs the game in a window, or headless with --headless (also when no display is available).\n"
           "\n"
           "  --headless          run without window or audio device, on a fixed 1/60 s step\n"
           "  --seconds N         stop after N seconds of game time\n"
           "  --frames N          stop after N frames (with --screenshot: the frame that is saved)\n"
           "  --seed S            seed of the game's randomness (default 1), so a run can be repeated\n"
           "  --scene NAME        first scene to load (default Boot)\n"
           "  --autopilot         a bot steers the hero and picks upgrades\n"
           "  --random-steering   with --autopilot: steer at random (the baseline it is measured against)\n"
           "  --one-life          the run ends once the hero has fallen, instead of restarting\n"
           "  --until-playable    stop at the first frame the level waits for the player, and say how long\n"
           "                      that took from the program's start (for measuring the boot)\n"
           "  --record FILE       write the player's input per frame, so the run can be played again\n"
           "  --replay FILE       play a recorded run again (its seed, flags and input)\n"
           "  --horde N           the level starts with N enemies already on the ring around the hero\n"
           "  --cheats            development keys: Space grants a level-up\n"
           "  --workers N         threads sharing the per-enemy work, the main one counted (default 1:\n"
           "                      the main thread alone); any number gives the same run\n"
           "  --speed X           headless: game time per frame is X times the step (0.01 to 20, default 1)\n"
           "                      (a --replay in a window: the pace it is shown at)\n"
           "  --report FILE       write a JSON summary of the run\n"
           "  --events FILE       write the run's game events as JSON lines\n"
           "  --screenshot FILE   write the last rendered frame as PNG\n"
           "  --window WxH        window size in pixels (default 540x960)\n"
           "  --fullscreen        start in full screen\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

} // namespace Platform
