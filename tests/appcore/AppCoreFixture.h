/*
 * Gives each app core test a fresh launch inside one process. Scenes are plain functions
 * registered by name, which the host prepares and instantiates through TestSceneSource. The
 * fixture's constructor puts process-wide state such as preferences, content roots, haptics and
 * settings into a known condition, and its destructor clears up after the test. Tests then add
 * scenes, switch the content root, step frames and read the captured log.
 */
#pragma once

#include "appcore/AppCoreSettings.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/services/Haptics.h"
#include "platform/services/Preferences.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace AppCoreTests {

// Scenes built in code by name; an unknown name cannot be prepared, like a missing scene file.
class TestSceneSource : public Platform::SceneSource {
public:
    std::map<std::string, std::function<void()>> scenes;
    // Counts successful preparations only, since an unknown name throws before the increment.
    int prepared = 0;

    std::unique_ptr<Platform::PreparedScene> Prepare(const std::string& name) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            throw std::runtime_error("Scene '" + name + "' does not exist.");
        }
        ++prepared;
        // The builder is copied and not run yet: preparing a scene creates no objects until
        // Instantiate is called.
        return std::make_unique<Built>(it->second);
    }

private:
    struct Built : Platform::PreparedScene {
        explicit Built(std::function<void()> build) : _build(std::move(build)) {}
        void Instantiate(Platform::Scene&) override { _build(); }
        std::function<void()> _build;
    };
};

inline std::filesystem::path TestData() {
    return PATCHWORK_TEST_DATA_DIR "/data";
}

// A fresh launch: its own host, preferences file, content root and device state.
class AppCoreFixture : public ::testing::Test {
protected:
    AppCoreFixture() {
        // The process id keeps test programs running side by side apart, and the counter does so
        // for the tests within one.
        _scratch = std::filesystem::temp_directory_path() /
                   ("appcore-test-" + std::to_string(::getpid()) + "-" + std::to_string(++_counter));
        std::filesystem::create_directories(_scratch);
        Platform::Preferences::UseFile(_scratch / "preferences.json");
        // Starts without a settings asset, so the defaults apply until a test picks another root.
        UseContentRoot(TestData() / "empty");
        Platform::Haptics::Reset();
        Platform::Application::Reset();
        AppCore::AppCoreSettings::SetInstance(nullptr);
        sceneSource.scenes["Boot"] = [] {};
        sceneSource.scenes["Game"] = [] { Platform::SceneObject::Create("GameRoot"); };
        sceneSource.scenes["Menu"] = [] { Platform::SceneObject::Create("MenuRoot"); };
        host.SetSceneSource(&sceneSource);
    }
    ~AppCoreFixture() override {
        // Members are destroyed in reverse order, so sceneSource goes before host. Clearing the
        // host here ends its scenes while the source and the log still exist.
        host.Clear();
        AppCore::AppCoreSettings::SetInstance(nullptr);
        Platform::AssetLibrary::ClearCache();
        Platform::Haptics::Reset();
        // The error code form keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_scratch, ec);
    }

    // Replaces the root instead of adding one. The cache goes too, or assets loaded from the
    // earlier root could still be served.
    static void UseContentRoot(const std::filesystem::path& root) {
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::ClearCache();
        Platform::AssetLibrary::AddRoot(root);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.Frame(1.0 / 60);
        }
    }

    // Counts entries of every level whose text equals the message exactly.
    int CountInfo(const std::string& message) const {
        int n = 0;
        for (auto& e : log.Entries()) {
            n += e.message == message ? 1 : 0;
        }
        return n;
    }

    const std::filesystem::path& Scratch() const { return _scratch; }

    Platform::LogCapture log;
    Platform::SceneHost host;
    TestSceneSource sceneSource;

private:
    std::filesystem::path _scratch;
    static inline int _counter = 0;
};

} // namespace AppCoreTests
