#include "platform/services/Preferences.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace {
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _file = _dir / "preferences.json";
    }
    void TearDown() override { fs::remove_all(_dir); }
    void WriteFile(const std::string& text) { std::ofstream(_file, std::ios::binary) << text; }
    std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path _dir, _file;
};
} // namespace

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    Preferences::UseFile(_file);
    Preferences::SetInt("AppCore.VibroManager.Enabled", 1);
    Preferences::SetFloat("AudioSettingsManager.MasterVolume", 0.25f);
    Preferences::SetFloat("Whole", 2.0f);
    Preferences::SetString("Name", "hero");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 0), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("AudioSettingsManager.MasterVolume", 1), 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Whole", 0), 2.0f);
    EXPECT_EQ(Preferences::GetString("Name"), "hero");
    EXPECT_EQ(Preferences::GetInt("Missing", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("Missing"));
    Preferences::DeleteKey("Name");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Name"));
}

TEST_F(PreferencesTest, EveryWriteReplacesTheFileWhole) {
    Preferences::UseFile(_file);
    Preferences::SetInt("A", 1);
    EXPECT_FALSE(fs::exists(fs::path(_file.string() + ".tmp"))) << "the temporary file is renamed into place";
    std::string first = ReadFile(_file);
    EXPECT_NE(first.find("\"A\": 1"), std::string::npos);
    Preferences::SetInt("B", 2);
    EXPECT_NE(ReadFile(_file).find("\"B\": 2"), std::string::npos);
}

TEST_F(PreferencesTest, AFailedWriteKeepsThePreviousFile) {
    Preferences::UseFile(_file);
    Preferences::SetInt("Kept", 5);
    std::string before = ReadFile(_file);
    // A folder where the temporary file should go makes the write fail, even for root.
    fs::create_directories(fs::path(_file.string() + ".tmp") / "blocker");
    LogCapture log;
    Preferences::SetInt("Kept", 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(_file), before);
}

struct CorruptCase {
    const char* name;
    const char* content;
};

class CorruptPreferences : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferences, AreSetAsideAndTheStoreStartsFromDefaults) {
    WriteFile(GetParam().content);
    LogCapture log;
    Preferences::UseFile(_file);
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 1), 1);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Messages(LogLevel::Warning)[0].find("started from defaults"), std::string::npos);
    fs::path backup = _file.string() + ".corrupt";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadFile(backup), GetParam().content) << "the damaged file is kept byte for byte";
    Preferences::SetInt("AppCore.VibroManager.Enabled", 0);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptPreferences,
                         ::testing::Values(CorruptCase{"Truncated", "{\"A\": 1,"},
                                           CorruptCase{"NotJson", "\x01\x02garbage"},
                                           CorruptCase{"NotAnObject", "[1, 2, 3]"}, CorruptCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, DefaultFileFollowsTheConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", _dir.c_str(), 1);
    EXPECT_EQ(Preferences::DefaultFilePath(), _dir / "patchwork-hero" / "preferences.json");
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}
