#pragma once

// A headless launch for the widgets: its own host stepped in eighths of a second (exact
// in binary, so tween ends fall on frames), a preferences file in a scratch folder, the
// null audio output, a vibration client without a device (its patterns show in the log)
// and a browser that records what it was handed.

#include "appcore/AppCoreSettings.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "appcore/VornellVibroClient.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStreamManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/FieldList.h"
#include "platform/services/Application.h"
#include "platform/services/Haptics.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace WidgetTest {

template <class T, class Owner> T& Field(Owner& owner, const char* name) {
    Platform::FieldList list = Platform::FieldList::Of(owner);
    const Platform::FieldList::Entry* entry = list.Find(name);
    if (entry == nullptr) {
        throw std::logic_error(std::string("no authored field ") + name);
    }
    return *static_cast<T*>(entry->value);
}

class RecordingBrowser : public Platform::ApplicationBackend {
public:
    explicit RecordingBrowser(std::vector<std::string>& opened) : _opened(opened) {}
    bool OpenURL(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& _opened;
};

// Scenes built in code by name, so a scene change can be watched.
class NamedScenes : public Platform::SceneSource {
public:
    std::unique_ptr<Platform::PreparedScene> Prepare(const std::string& name) override {
        if (name != "Menu" && name != "Game") {
            throw std::runtime_error("Scene '" + name + "' does not exist.");
        }
        return std::make_unique<Built>(name);
    }

private:
    struct Built : Platform::PreparedScene {
        explicit Built(std::string name) : _name(std::move(name)) {}
        void Instantiate(Platform::Scene&) override { Platform::SceneObject::Create(_name + "Root"); }
        std::string _name;
    };
};

class WidgetFixture : public ::testing::Test {
protected:
    static constexpr double Step = 0.125;

    WidgetFixture() {
        _scratch = std::filesystem::temp_directory_path() /
                   ("widgets-" + std::to_string(::getpid()) + "-" + std::to_string(++_counter));
        std::filesystem::create_directories(_scratch);
        Platform::Haptics::Reset();
        Platform::Application::Reset();
        Platform::Application::SetBackend(std::make_unique<RecordingBrowser>(opened));
        appSettings = std::make_shared<AppCore::AppCoreSettings>();
        appSettings->vibro.enabled = true;
        appSettings->vibro.client = std::make_shared<AppCore::VornellVibroClient>();
        AppCore::AppCoreSettings::SetInstance(appSettings);
        host.SetSceneSource(&scenes);
    }
    ~WidgetFixture() override {
        Platform::Time::SetTimeScale(1);
        host.Clear();
        Platform::Preferences::Flush();
        AppCore::AppCoreSettings::SetInstance(nullptr);
        Platform::Application::Reset();
        Platform::Haptics::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_scratch, ec);
    }

    std::filesystem::path PreferencesPath() const { return _scratch / "preferences.json"; }
    void WritePreferences(const std::string& text) const {
        std::ofstream(PreferencesPath(), std::ios::binary) << text;
    }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stored file as the next launch reads it.
    nlohmann::json StoredOnDisk() const {
        Platform::Preferences::Flush();
        return nlohmann::json::parse(ReadFile(PreferencesPath()), nullptr, false);
    }

    // Start-up: the preferences file is read, then the services made in start-up's order.
    void Launch() {
        Platform::Preferences::UseFile(PreferencesPath());
        Platform::SceneObject::Create("SceneManager")->AddComponent<AppCore::SceneManager>();
        Platform::SceneObject::Create("VibroManager")->AddComponent<AppCore::VibroManager>();
        Platform::SceneObject::Create("AudioGroupManager")->AddComponent<AppCore::AudioGroupManager>();
        Platform::SceneObject::Create("AudioSettingsManager")->AddComponent<AppCore::AudioSettingsManager>();
        Platform::SceneObject::Create("AudioStreamManager")->AddComponent<AppCore::AudioStreamManager>();
    }
    // The program closed and started again.
    void Relaunch() {
        host.Clear();
        Platform::Preferences::Flush();
        Platform::Preferences::Reload();
        Launch();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host.Frame(Step);
        }
    }

    static Platform::SceneObject* Ui(const std::string& name, Platform::Transform* parent = nullptr) {
        return Platform::SceneObject::CreateWith<Platform::RectTransform>(name, parent);
    }
    static Platform::RectTransform* Rect(Platform::SceneObject* o) {
        return dynamic_cast<Platform::RectTransform*>(o->GetTransform());
    }

    // What the event system does with a click on the object: every enabled click
    // handler on it, in component order.
    static void Click(Platform::SceneObject* o) {
        std::vector<Platform::PointerClickHandler*> handlers;
        for (const auto& c : o->Components()) {
            if (auto* h = dynamic_cast<Platform::PointerClickHandler*>(c.get());
                h && c->IsActiveAndEnabled()) {
                handlers.push_back(h);
            }
        }
        Platform::PointerEventData data{};
        for (auto* h : handlers) {
            h->OnPointerClick(data);
        }
    }

    static std::shared_ptr<Platform::AudioClip> Clip(const std::string& name) {
        auto frames = static_cast<size_t>(0.5 * Platform::NullAudioDevice::DefaultRate);
        return Platform::AudioClip::Create(name, Platform::NullAudioDevice::DefaultRate, 1,
                                           std::vector<float>(frames, 0.5f));
    }
    static size_t StreamsPlaying(const std::shared_ptr<Platform::AudioClip>& clip) {
        return AppCore::AudioGroupManager::Instance()->GetStreamsByClip(clip).size();
    }

    // Patterns that reached the haptics layer, as its log shows them without a device.
    std::vector<std::string> Vibrations() const {
        std::vector<std::string> played;
        for (auto& m : log.Messages(Platform::LogLevel::Information)) {
            if (m.rfind("Haptics: ", 0) == 0) {
                played.push_back(m.substr(9, m.find(' ', 9) - 9));
            }
        }
        return played;
    }

    Platform::LogCapture log;
    Platform::SceneHost host;
    Platform::AudioSystem audio; // null output
    NamedScenes scenes;
    // The settings asset is held weakly by its accessor; the launch keeps it alive.
    std::shared_ptr<AppCore::AppCoreSettings> appSettings;
    std::vector<std::string> opened;

private:
    std::filesystem::path _scratch;
    static inline int _counter = 0;
};

} // namespace WidgetTest
