#pragma once

#include "platform/services/Preferences.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ServicesTest {

// A scratch folder with a preferences file of its own for each test.
class PreferencesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised names hold a '/', which would nest the folder and outlive the test.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        _dir = std::filesystem::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _file = _dir / "preferences.json";
    }
    void TearDown() override {
        Platform::Preferences::Flush();
        std::filesystem::remove_all(_dir);
    }

    void WriteFile(const std::string& text) { std::ofstream(_file, std::ios::binary) << text; }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file as another program would see it, without going through the store.
    nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadFile(_file), nullptr, false); }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path _dir, _file;
};

} // namespace ServicesTest
