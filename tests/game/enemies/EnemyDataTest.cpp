/*
 * Writes enemy data as JSON into a temporary folder, loads it and checks either the values read or
 * the reason for refusing it. The folder is also the only asset root, so template paths inside the
 * JSON lead to two small prefabs written beside it. One of them carries an Enemy component and the
 * other does not, which separates a good template from a wrong one.
 */
#include "game/enemies/EnemyData.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyTypes.h"
#include "game/player/GamePlayerTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

class EnemyDataTest : public ::testing::Test {
protected:
    // The prefab text names its components by type, so these types must be registered before the
    // first load.
    static void SetUpTestSuite() {
        Game::GamePlayerTypes::Register();
        Game::EnemyTypes::Register();
    }
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("enemydata-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder / "prefabs");
        Write("prefabs/enemy.prefab.json",
              R"({ "name": "Enemy", "components": [ { "type": "BaseHealth" }, { "type": "Enemy" } ] })");
        Write("prefabs/rock.prefab.json", R"({ "name": "Rock" })");
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(_folder);
    }
    // Loaded templates and cached assets are dropped before their files are deleted, and while the
    // host is still alive.
    void TearDown() override {
        Platform::PrefabLibrary::Clear();
        Platform::AssetLibrary::ClearCache();
        std::filesystem::remove_all(_folder);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to a loader. The folder in the name must already exist.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(_folder / name) << text;
        return _folder / name;
    }

    Platform::LogCapture _log;
    Platform::SceneHost _host;
    std::filesystem::path _folder;
};

TEST_F(EnemyDataTest, ReadsEveryFieldAndGrowsHealthByPowerUp) {
    auto data = Game::EnemyData::LoadFile(Write("a.json", R"({ "PowerUpInterval": 12, "BaseEnemyHealth": 50,
        "EnemyHealthPerPowerUp": 7, "_enemyOne": { "EnemyTemplate": "prefabs/enemy.prefab.json", "Damage": 9 } })"));
    EXPECT_FLOAT_EQ(data->PowerUpInterval(), 12);
    EXPECT_FLOAT_EQ(data->EnemyOne().Damage, 9);
    EXPECT_FLOAT_EQ(data->EnemyOne().Speed, 5) << "an unset field keeps its default";
    ASSERT_NE(data->EnemyOne().EnemyTemplate.Get(), nullptr);
    EXPECT_FLOAT_EQ(data->GetHealthByPowerUps(0), 50);
    // The base of 50 plus three power-ups of 7 each gives 71.
    EXPECT_FLOAT_EQ(data->GetHealthByPowerUps(3), 71);
}

struct BadCase {
    const char* name;
    const char* text;
    // A piece of the expected message, not the whole of it.
    const char* reason;
};

class BadData : public EnemyDataTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadData, IsRefusedWithItsReason) {
    const BadCase& c = GetParam();
    try {
        Game::EnemyData::LoadFile(Write("bad.json", c.text));
        // Reached only if the load did not throw. It records the failure and returns, so the
        // handler below is not involved.
        FAIL() << "loaded";
    } catch (const std::runtime_error& ex) {
        // An exception of another type is not caught here and fails the test as well.
        EXPECT_NE(std::string(ex.what()).find(c.reason), std::string::npos) << ex.what();
    }
}

// The two template cases fail for different reasons: the rock prefab exists but has no Enemy,
// while the other path leads to no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadData,
    ::testing::Values(BadCase{"NotJson", "{ nope", "not valid JSON"},
                      BadCase{"UnknownField", R"({ "Health": 3 })", "unknown field 'Health'"},
                      BadCase{"WrongKind", R"({ "BaseEnemyHealth": "lots" })", "BaseEnemyHealth"},
                      BadCase{"TemplateWithoutEnemy",
                              R"({ "_enemyOne": { "EnemyTemplate": "prefabs/rock.prefab.json" } })",
                              "has nothing of the type this field needs"},
                      BadCase{"MissingTemplate",
                              R"({ "_enemyOne": { "EnemyTemplate": "prefabs/none.prefab.json" } })",
                              "prefabs/none.prefab.json"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
