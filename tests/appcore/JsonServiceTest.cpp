/*
 * Checks that values survive the trip to JSON text and back through two interchangeable clients,
 * and that JsonManager hands its work to the client held in the settings. HostJsonClient is
 * exercised with a record that lists its fields in Reflect, LibraryJsonClient with types the JSON
 * library can convert, and both through their common base with a plain vector. The manager tests
 * install an AppCoreSettings instance before they first ask for JsonManager, because a missing
 * client is expected to be logged while the manager is set up. A failed conversion is expected to
 * surface as a JsonError.
 */
#include "AppCoreFixture.h"

#include "appcore/HostJsonClient.h"
#include "appcore/JsonError.h"
#include "appcore/JsonManager.h"
#include "appcore/LibraryJsonClient.h"

#include <nlohmann/json.hpp>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;

namespace {

enum class Difficulty { Easy, Hard };

// Has Reflect but no to_json or from_json, so the host client can convert it while the library
// client is expected to throw.
struct Progress {
    int level = 0;
    float best = 0;
    std::string hero;
    std::vector<int> unlocked;
    Difficulty difficulty = Difficulty::Easy;

    void Reflect(Platform::Fields& f) {
        // Members are handed over by reference, so this one visit can serve both writing and
        // reading; the names become the JSON keys.
        f("level", level);
        f("best", best);
        f("hero", hero);
        f("unlocked", unlocked);
        f("difficulty", difficulty);
    }
    bool operator==(const Progress&) const = default;
};

// Written for the library only, as a plain struct would be.
struct Score {
    std::string name;
    int points = 0;
    bool operator==(const Score&) const = default;
};
// Argument-dependent lookup finds this pair of functions, so they have to stay in the same
// namespace as Score.
void to_json(nlohmann::json& j, const Score& s) {
    j = {{"name", s.name}, {"points", s.points}};
}
void from_json(const nlohmann::json& j, Score& s) {
    // A missing key makes at() throw, and a wrong type makes get_to() throw: {"name": 1} fails
    // here, before points is read.
    j.at("name").get_to(s.name);
    j.at("points").get_to(s.points);
}

// Each member differs from its default, so a field lost on the way breaks the comparison. 12.5 has
// an exact binary form, so == needs no tolerance.
const Progress Sample{7, 12.5f, "Patch", {1, 4, 9}, Difficulty::Hard};

} // namespace

TEST(JsonClients, HostClientRoundTripsAnyReflectedRecord) {
    HostJsonClient client;
    std::string text = client.Serialize(Sample);

    // Parsing with the library first checks the text independently of the client's own reader, and
    // keeps key order and spacing out of the test.
    auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed["level"], 7);
    EXPECT_EQ(parsed["unlocked"], nlohmann::json({1, 4, 9}));
    EXPECT_EQ(client.Deserialize<Progress>(text), Sample);
}

TEST(JsonClients, LibraryClientUsesTheLibrarysOwnConversions) {
    LibraryJsonClient client;
    Score score{"Patch", 420};
    std::string text = client.Serialize(score);

    // The braces build an object, not an array, because each inner pair starts with a string.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json({{"name", "Patch"}, {"points", 420}}));
    EXPECT_EQ(client.Deserialize<Score>(text), score);
    std::map<std::string, int> counts{{"grunt", 3}};
    // The extra parentheses stop the macro from splitting its arguments at the comma inside the
    // map type.
    EXPECT_EQ((client.Deserialize<std::map<std::string, int>>(client.Serialize(counts))), counts);
}

TEST(JsonClients, BothClientsAgreeOnValuesEitherCanConvert) {
    std::vector<int> values{3, 1, 2};
    HostJsonClient host;
    LibraryJsonClient library;
    for (JsonClient* client : std::initializer_list<JsonClient*>{&host, &library}) {
        EXPECT_EQ(client->Serialize(values), "[3,1,2]");
        // The input has a space after the comma although the clients write none, so reading must
        // not depend on the compact form.
        EXPECT_EQ(client->Deserialize<std::vector<int>>("[5, 6]"), (std::vector<int>{5, 6}));
    }
}

struct BadJsonCase {
    const char* label;
    std::string json;
};

class BadJson : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(BadJson, HostClientRefusesWithTheReason) {
    HostJsonClient client;
    EXPECT_THROW(client.Deserialize<Progress>(GetParam().json), JsonError);
}

// One case breaks the syntax; the other three are valid JSON that doesn't fit Progress. The labels
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Texts, BadJson,
                         ::testing::Values(BadJsonCase{"Truncated", "{\"level\": 3"},
                                           BadJsonCase{"WrongType", "{\"level\": \"three\"}"},
                                           BadJsonCase{"UnknownField", "{\"lvl\": 3}"},
                                           BadJsonCase{"NotAnObject", "[1, 2]"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(JsonClients, ClientWithoutAConversionForTheTypeSaysSo) {
    HostJsonClient host;
    LibraryJsonClient library;
    // Caught by hand because the message matters too: it has to name the type that couldn't be
    // converted.
    try {
        host.Serialize(Score{"x", 1});
        FAIL() << "expected a JsonError";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("Score"), std::string::npos) << e.what();
    }
    EXPECT_THROW(library.Serialize(Sample), JsonError);
    EXPECT_THROW(library.Deserialize<Score>("{\"name\": 1}"), JsonError);
}

class JsonManagerTest : public AppCoreFixture {
protected:
    // Call this before JsonManager::Instance, so that the manager finds these settings when it is
    // set up.
    void UseSettings(bool enabled, std::shared_ptr<JsonClient> client) {
        settings = std::make_shared<AppCoreSettings>();
        settings->json.enabled = enabled;
        settings->json.client = std::move(client);
        AppCoreSettings::SetInstance(settings);
    }
    std::shared_ptr<AppCoreSettings> settings;
};

TEST_F(JsonManagerTest, TakesTheConfiguredClientAndForwardsToIt) {
    auto client = std::make_shared<HostJsonClient>();
    UseSettings(true, client);

    IJsonManager* manager = JsonManager::Instance();

    EXPECT_EQ(manager->Client(), client);
    EXPECT_EQ(manager->Deserialize<Progress>(manager->Serialize(Sample)), Sample);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct MissingClientCase {
    const char* label;
    bool enabled;
    bool withClient;
};

class JsonManagerWithoutClient : public JsonManagerTest,
                                 public ::testing::WithParamInterface<MissingClientCase> {};

TEST_P(JsonManagerWithoutClient, ReportsItAtSetUpAndRefusesToConvert) {
    UseSettings(GetParam().enabled, GetParam().withClient ? std::make_shared<LibraryJsonClient>() : nullptr);

    IJsonManager* manager = JsonManager::Instance();

    // In the Disabled case the settings do hold a client, yet the manager must not expose it.
    EXPECT_EQ(manager->Client(), nullptr);
    // Comparing the whole list also proves that the error is logged once, and that no other error
    // joins it.
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"JSON client wasn't assigned!"});
    EXPECT_THROW(manager->Serialize(Sample), JsonError);
    EXPECT_THROW(manager->Deserialize<Progress>("{}"), JsonError);
}

INSTANTIATE_TEST_SUITE_P(Settings, JsonManagerWithoutClient,
                         ::testing::Values(MissingClientCase{"NoClient", true, false},
                                           MissingClientCase{"Disabled", false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });
