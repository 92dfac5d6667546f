/*
 * Checks how the platform decides whether it has a window anyone can see. The probe is asked
 * directly, with driver names under chosen display variables, and then an engine is started
 * without a display to see the decision take effect. The tests change the environment of the whole
 * process through guards that restore it at the end of their scope, so they must not run at the
 * same time in one process.
 */
#include "platform/app/Engine.h"
#include "platform/app/DisplayProbe.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Platform;

namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied at once, because the text getenv points to may change or vanish when the
            // variable is set below.
            _old = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    // Empty when the variable did not exist before. That differs from an existing variable with
    // empty text, so the destructor removes it instead of setting it to nothing.
    std::optional<std::string> _old;
};

struct DisplayCase {
    const char* name;
    // No value means the variable is unset and "" means it is set but empty; the probe must treat
    // both as no display.
    std::optional<std::string> display;
    std::optional<std::string> wayland;
    const char* driver;
    // The driver name alone does not settle this: offscreen counts as visible with DISPLAY at :0
    // but not with both variables unset, while kmsdrm counts as visible without either.
    bool visible;
};

class DisplayProbeCases : public ::testing::TestWithParam<DisplayCase> {};

} // namespace

TEST_P(DisplayProbeCases, TellWhetherAWindowCanBeSeen) {
    const DisplayCase& c = GetParam();
    // The guards need names: an unnamed temporary would restore the variable before the probe is
    // asked.
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(DisplayProbe::IsVisible(c.driver), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DisplayProbeCases,
    ::testing::Values(DisplayCase{"X11", ":0", std::nullopt, "x11", true},
                      DisplayCase{"Wayland", std::nullopt, "wayland-0", "wayland", true},
                      DisplayCase{"ConsoleWithoutServer", std::nullopt, std::nullopt, "kmsdrm", true},
                      DisplayCase{"OffscreenFallback", std::nullopt, std::nullopt, "offscreen", false},
                      DisplayCase{"DummyFallback", std::nullopt, std::nullopt, "dummy", false},
                      DisplayCase{"EmptyDisplayIsNone", "", "", "offscreen", false},
                      DisplayCase{"OffscreenAskedForOnADisplay", ":0", std::nullopt, "offscreen", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Without any display server SDL falls back to drawing into memory: the run must
// then be headless (no window, fixed step) and say so once, not pace an unseen
// window in real time.
TEST(EngineWithoutDisplay, RunsHeadlessAndSaysSoOnce) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    // Naming the driver makes the outcome the same on a machine that does have a screen.
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    // Created before the engine, so that messages from its constructor are captured.
    LogCapture log;
    SceneHost host;
    LaunchOptions options; // not asked to be headless
    Engine engine(host, options);
    EXPECT_FALSE(engine.HasWindow());
    int headlessNotes = 0;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.message.find("runs headless") != std::string::npos) {
            ++headlessNotes;
            // Running headless is a fallback, so the note may have another level but must not be
            // logged as an error.
            EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
        }
    }
    EXPECT_EQ(headlessNotes, 1);
}
