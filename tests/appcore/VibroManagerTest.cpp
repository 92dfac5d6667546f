/*
 * Tests how VibroManager turns vibration requests into haptic patterns, and how its on/off choice
 * is stored and applied. A call goes from the manager through the client in the settings to
 * Haptics, and the tests read the outcome from the log of that layer. The choice exists twice, as
 * a number in Preferences and as the Haptics switch, so both are checked. Settings and stored
 * values have to be in place before the first VibroManager::Instance call, which reads them.
 */
#include "AppCoreFixture.h"

#include "appcore/VibroManager.h"
#include "appcore/VornellVibroClient.h"

#include <optional>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::Haptics;
using Platform::LogLevel;
using Platform::Preferences;

namespace {

class VibroManagerTest : public AppCoreFixture {
protected:
    // Gives each test a working client by default; a test may call UseSettings again, as long as
    // the manager hasn't been created yet.
    VibroManagerTest() { UseSettings(true, true); }

    void UseSettings(bool enabled, bool withClient) {
        settings = std::make_shared<AppCoreSettings>();
        settings->vibro.enabled = enabled;
        if (withClient) {
            settings->vibro.client = std::make_shared<VornellVibroClient>();
        }
        AppCoreSettings::SetInstance(settings);
    }

    // Patterns that reached the haptics layer, as its log shows them on a machine without a device.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (auto& m : log.Messages(LogLevel::Information)) {
            // The prefix is 9 characters long, so the name starts at index 9 and ends at the next
            // space. In "Haptics: MediumImpact (no haptic device)" that space is at 21, which
            // gives 21 - 9 = 12 characters. Without a later space, substr simply runs to the end
            // of the message.
            if (m.rfind("Haptics: ", 0) == 0) {
                played.push_back(m.substr(9, m.find(' ', 9) - 9));
            }
        }
        return played;
    }

    std::shared_ptr<AppCoreSettings> settings;
};

} // namespace

TEST_F(VibroManagerTest, FirstLaunchIsOnAndPlaysTheMediumImpact) {
    IVibroManager* vibro = VibroManager::Instance();

    EXPECT_TRUE(vibro->Enabled());
    EXPECT_TRUE(Haptics::Enabled());
    vibro->Call(VibroType::ImpactMedium);
    EXPECT_EQ(Played(), std::vector<std::string>{"MediumImpact"});
}

TEST_F(VibroManagerTest, SwitchingOffIsStoredSilencesAndHoldsAtTheNextLaunch) {
    IVibroManager* vibro = VibroManager::Instance();
    std::vector<bool> raised;
    vibro->OnEnabled().Subscribe([&](bool on) { raised.push_back(on); });

    vibro->SetEnabled(false);

    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Preferences::GetInt(VibroManager::EnabledKey, -1), 0);
    EXPECT_FALSE(Haptics::Enabled());
    EXPECT_FALSE(vibro->Enabled());
    EXPECT_EQ(raised, std::vector<bool>{false});
    vibro->Call(VibroType::ImpactHeavy);
    EXPECT_TRUE(Played().empty());

    // Next launch: the plug-in's switch starts on again, the stored choice wins.
    host.Clear();
    // Puts the switch back on and reads the preferences again, so the off state below can come
    // only from the stored value, applied while the new manager is set up.
    Haptics::Reset();
    Preferences::Reload();
    EXPECT_FALSE(VibroManager::Instance()->Enabled());
    EXPECT_FALSE(Haptics::Enabled());
}

// An empty stored value means that the key is never written, as on a first launch.
struct StoredCase {
    const char* label;
    std::optional<int> stored;
    bool enabled;
};

class VibroStoredChoice : public VibroManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(VibroStoredChoice, CountsAsOnOnlyWhenItIsOne) {
    if (GetParam().stored) {
        Preferences::SetInt(VibroManager::EnabledKey, *GetParam().stored);
    }
    EXPECT_EQ(VibroManager::Instance()->Enabled(), GetParam().enabled);
    EXPECT_EQ(Haptics::Enabled(), GetParam().enabled);
}

// Only an exact 1 counts as on. 5 and -3 read as off instead of being treated as true, and an
// absent key reads as on.
INSTANTIATE_TEST_SUITE_P(Values, VibroStoredChoice,
                         ::testing::Values(StoredCase{"Absent", std::nullopt, true},
                                           StoredCase{"One", 1, true}, StoredCase{"Zero", 0, false},
                                           StoredCase{"Five", 5, false}, StoredCase{"Negative", -3, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(VibroManagerTest, EveryKindPlaysItsPatternAndUnknownOnesTheDefault) {
    IVibroManager* vibro = VibroManager::Instance();
    // The numbers pin the values of VibroType, so reordering the enum breaks this test. 8 and -1
    // stand for kinds without a pattern of their own; casting them is well defined because a
    // scoped enum has a fixed underlying type.
    const std::vector<std::pair<int, std::string>> table{
        {0, "LightImpact"}, {1, "MediumImpact"}, {2, "HeavyImpact"}, {3, "Success"}, {4, "Warning"},
        {5, "Failure"},     {6, "Selection"},    {7, "Vibrate"},     {8, "Default"}, {-1, "Default"},
    };
    std::vector<std::string> expected;
    for (auto& [value, pattern] : table) {
        vibro->Call(static_cast<VibroType>(value));
        expected.push_back(pattern);
    }
    // Ten calls must give ten entries in the same order, so a dropped or repeated call is noticed
    // as well.
    EXPECT_EQ(Played(), expected);
}

struct NoClientCase {
    const char* label;
    bool enabled;
    bool withClient;
};

class VibroWithoutClient : public VibroManagerTest, public ::testing::WithParamInterface<NoClientCase> {};

TEST_P(VibroWithoutClient, ReadsOffButStillStoresTheChoice) {
    UseSettings(GetParam().enabled, GetParam().withClient);
    // With the stored choice on, the off reading below can come only from the unavailable client.
    Preferences::SetInt(VibroManager::EnabledKey, 1);
    IVibroManager* vibro = VibroManager::Instance();
    std::vector<bool> raised;
    vibro->OnEnabled().Subscribe([&](bool on) { raised.push_back(on); });

    EXPECT_FALSE(vibro->Enabled());
    vibro->Call(VibroType::Vibrate);
    EXPECT_TRUE(Played().empty());

    // The choice is still saved and announced without a client, so it is there for a later launch
    // that has one.
    vibro->SetEnabled(false);
    EXPECT_EQ(Preferences::GetInt(VibroManager::EnabledKey, -1), 0);
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_TRUE(Haptics::Enabled()); // nobody took the plug-in's switch
}

INSTANTIATE_TEST_SUITE_P(Settings, VibroWithoutClient,
                         ::testing::Values(NoClientCase{"NoClient", true, false},
                                           NoClientCase{"Disabled", false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });
