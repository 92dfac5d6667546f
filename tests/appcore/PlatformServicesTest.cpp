/*
 * Exercises the platform services for analytics, web addresses, quitting and haptics, which are
 * reached through static functions and so keep their state between tests. The tests redirect or
 * reset that state around their work, and drop their event subscriptions before the captured
 * locals go out of scope. Where no browser or haptic device can be observed, the evidence comes
 * from return values, a recording backend and the messages caught by LogCapture.
 */
#include "appcore/SdlRumbleDevice.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/Haptics.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace Platform;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Anything left under the same name is removed first, so line counts start from zero.
        _dir = std::filesystem::temp_directory_path() / ("appcore-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        // The nested folder doesn't exist yet, so the service has to create missing parents before
        // it can write.
        Analytics::UseFile(_dir / "nested" / "analytics.jsonl");
    }
    ~AnalyticsTest() override {
        // Point the service away from the file before its folder is deleted, so that later events
        // don't go there.
        Analytics::UseFile({});
        std::filesystem::remove_all(_dir);
    }

    // Gives an empty list when the file can't be opened, and throws if a line isn't valid JSON, so
    // a half-written or blank line fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(_dir / "nested" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    std::filesystem::path _dir;
    LogCapture log;
};

} // namespace

TEST_F(AnalyticsTest, ProgressionEventsAreAppendedAsJsonLinesAndAnnounced) {
    std::vector<std::string> announced;
    auto token = Analytics::OnEvent().Subscribe([&](const std::string& line) { announced.push_back(line); });

    Analytics::ProgressionEvent(ProgressionStatus::Start, "1", "", -1);
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "1", "", -1);
    // The event outlives this test while the handler refers to a local vector, so the subscription
    // has to end here.
    Analytics::OnEvent().Unsubscribe(token);

    auto lines = Lines();
    // Must be an ASSERT: the lines below index the vector and would read past its end if an event
    // were missing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[1]["levelId"], "1");
    EXPECT_EQ(lines[1]["subLevelId"], "");
    EXPECT_EQ(lines[1]["score"], -1);
    ASSERT_EQ(announced.size(), 2u);
    // Listeners and the file must carry the same record; comparing parsed values leaves formatting
    // out of it.
    EXPECT_EQ(nlohmann::json::parse(announced[1]), lines[1]);
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndEventsStillReachListeners) {
    std::filesystem::create_directories(_dir);
    // A regular file in the middle of the path makes it unusable whatever the permissions are, so
    // this also works for a user who may write anywhere.
    std::ofstream(_dir / "blocker") << "a file where a folder should be";
    Analytics::UseFile(_dir / "blocker" / "analytics.jsonl");
    int announced = 0;
    auto token = Analytics::OnEvent().Subscribe([&](const std::string&) { ++announced; });

    Analytics::ProgressionEvent(ProgressionStatus::Start, "1", "", -1);
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "1", "", -1);
    Analytics::OnEvent().Unsubscribe(token);

    EXPECT_EQ(announced, 2);
    // Two events fail to be written but one warning is logged, so a bad path doesn't flood the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(AnalyticsPath, FollowsTheDataFolderOfTheUser) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Analytics::DefaultFilePath(), "/data/home/patchwork-hero/analytics.jsonl");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without a home folder there is no expected path to build, so this half of the check is left
    // out.
    if (home != nullptr && *home != '\0') {
        EXPECT_EQ(Analytics::DefaultFilePath(),
                  std::filesystem::path(home) / ".local/share/patchwork-hero/analytics.jsonl");
    }
    // Restored only if it was set before; otherwise the unsetenv above has already brought back
    // the original state.
    if (oldXdg != nullptr) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    }
}

struct UrlCase {
    const char* url;
    bool openable;
};

class OpenableUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrls, OnlyWebAddressesWithAHostPass) {
    EXPECT_EQ(Application::IsOpenableUrl(GetParam().url), GetParam().openable);
}

// The accepted cases show that the scheme ignores letter case and that a user name, port, path and
// query are allowed. The refused ones cover other schemes, a missing scheme, an empty host with
// and without a path, and a space or line break, whether in front or inside.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableUrls,
    ::testing::Values(UrlCase{"https://example.com/game?ref=app", true}, UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://Example.com", true}, UrlCase{"https://user@example.com:8080/x", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"ftp://example.com", false}, UrlCase{"steam://run/1", false},
                      UrlCase{"https://", false}, UrlCase{"https:///path", false},
                      UrlCase{"example.com", false}, UrlCase{"", false},
                      UrlCase{" https://example.com", false}, UrlCase{"https://example.com/\n--flag", false},
                      UrlCase{"https://example.com/a b", false}));

TEST(ApplicationService, RefusedAddressIsNeverHandedOn) {
    class Recorder final : public ApplicationBackend {
    public:
        // Writes into a vector owned by the test, because the backend itself is given away and
        // can't be asked afterwards. The vector is declared before the backend is installed, so
        // the reference stays valid.
        explicit Recorder(std::vector<std::string>& opened) : _opened(opened) {}
        bool OpenURL(const std::string& url) override {
            _opened.push_back(url);
            return true;
        }

    private:
        std::vector<std::string>& _opened;
    };
    LogCapture log;
    std::vector<std::string> opened;
    Application::SetBackend(std::make_unique<Recorder>(opened));

    EXPECT_FALSE(Application::OpenURL("file:///home/player/.ssh/id_rsa"));
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
    Application::Reset();

    // Only the accepted address is in the list, so the refusal happened before the backend was
    // called.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Refused to open 'file:///home/player/.ssh/id_rsa': only http and https addresses are opened."));
    EXPECT_FALSE(Application::OpenURL("https://example.com")); // no browser in a headless run
}

TEST(ApplicationService, QuitIsRequestedOnce) {
    // Resetting at both ends keeps a quit request from leaking into or out of this test; the flag
    // stays set once Quit has been called.
    Application::Reset();
    int raised = 0;
    auto token = Application::OnQuitRequested().Subscribe([&] { ++raised; });
    Application::Quit();
    Application::Quit();
    Application::OnQuitRequested().Unsubscribe(token);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(raised, 1);
    Application::Reset();
}

TEST(HapticsService, SwitchSilencesEveryPattern) {
    Haptics::Reset();
    LogCapture log;
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Play(HapticPattern::HeavyImpact));
    // The empty log tells silence by the switch apart from a missing device, which also returns
    // false but leaves a message.
    EXPECT_EQ(log.Entries().size(), 0u);
    Haptics::SetEnabled(true);
    Haptics::Play(HapticPattern::HeavyImpact);
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Haptics: HeavyImpact (no haptic device)"));
}

TEST(HapticsService, SdlRumbleWithoutAControllerFallsBackToTheLog) {
    Haptics::Reset();
    LogCapture log;
    auto device = AppCore::SdlRumbleDevice::Create();
    // An empty result means SDL couldn't start, which says nothing about the fallback, so the test
    // is skipped instead of failed.
    if (!device) {
        GTEST_SKIP() << "SDL's controller support does not start on this machine";
    }
    bool hasController = false;
    // Asks the device directly, up to four times, and stops at the first success. This has to
    // happen before the move below, which leaves the local pointer empty.
    for (int i = 0; i < 4 && !hasController; ++i) {
        hasController = device->Play(HapticPattern::Selection);
    }
    if (hasController) {
        GTEST_SKIP() << "a rumbling controller is plugged in";
    }
    Haptics::SetDevice(std::move(device));
    // A device is installed this time, yet its failure to play must lead to the same log line as
    // having none.
    EXPECT_FALSE(Haptics::Play(HapticPattern::Warning));
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Haptics: Warning (no haptic device)"));
    Haptics::Reset();
}

TEST(HapticsService, RumbleGetsStrongerFromLightToHeavy) {
    using AppCore::SdlRumbleDevice;
    auto light = SdlRumbleDevice::RumbleOf(HapticPattern::LightImpact);
    auto medium = SdlRumbleDevice::RumbleOf(HapticPattern::MediumImpact);
    auto heavy = SdlRumbleDevice::RumbleOf(HapticPattern::HeavyImpact);
    // Strength has to rise at both steps, while duration is compared only between the two
    // extremes.
    EXPECT_LT(light.low, medium.low);
    EXPECT_LT(medium.low, heavy.low);
    EXPECT_LT(light.milliseconds, heavy.milliseconds);
}
