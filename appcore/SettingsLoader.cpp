/*
 * Builds resource file paths and turns a failed settings load into null plus a log line, so
 * LoadOrCreate can go on with defaults.
 */
#include "appcore/SettingsLoader.h"

#include "platform/core/Log.h"

namespace AppCore {

std::string SettingsLoader::ResourcesFile(const std::string& resourcesPath) {
    return std::string(ResourcesFolder) + "/" + resourcesPath + ".json";
}

std::shared_ptr<Platform::Asset> SettingsLoader::TryLoad(std::type_index type, const std::string& file) {
    try {
        // Only std::runtime_error and types derived from it are caught here; other exceptions pass
        // on to the caller.
        return Platform::AssetLibrary::Load(type, file);
    } catch (const std::runtime_error& ex) {
        if (Platform::AssetLibrary::Resolve(file).empty()) {
            Platform::Log::Info("No settings at '" + file + "'; the defaults apply.");
        } else {
            Platform::Log::Error("Settings '" + file + "' cannot be read, the defaults apply: " + ex.what());
        }
        return nullptr;
    }
}

} // namespace AppCore
