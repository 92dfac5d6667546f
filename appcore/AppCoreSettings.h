#pragma once

#include "appcore/InitializationSettings.h"
#include "appcore/JsonSettings.h"
#include "appcore/SceneManagementSettings.h"
#include "appcore/VibroManagerSettings.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Fields.h"

#include <filesystem>
#include <memory>

namespace AppCore {

// The framework's configuration: JSON and vibration clients, the first scene and
// how it loads, and the app's initializer.
class AppCoreSettings : public Platform::Asset {
public:
    static constexpr const char* FullTypeName = "AppCore::AppCoreSettings";
    static constexpr const char* SettingsAssetPath = "Assets/Resources/AppCoreSettings.asset";
    static constexpr const char* ResourcesPath = "AppCoreSettings";

    InitializationSettings initialization;
    JsonSettings json;
    SceneManagementSettings sceneManagement;
    VibroManagerSettings vibro;

    void Reflect(Platform::Fields& f) {
        f("initialization", initialization);
        f("json", json);
        f("sceneManagement", sceneManagement);
        f("vibro", vibro);
    }

    // The loaded settings, loaded (or made with the defaults) when there are none.
    // The settings are owned by the asset library, or by whoever set them; once the
    // last owner lets go they count as destroyed and the next read loads them again.
    static std::shared_ptr<AppCoreSettings> Instance();
    static void SetInstance(const std::shared_ptr<AppCoreSettings>& settings) { _instance = settings; }

    // Reads a settings file; throws std::runtime_error with the reason.
    static std::shared_ptr<AppCoreSettings> LoadFile(const std::filesystem::path& file);

private:
    static inline std::weak_ptr<AppCoreSettings> _instance;
};

} // namespace AppCore
