/*
 * Finds the app's settings or loads them from JSON. Instance returns the cached object while
 * someone still owns it, and otherwise goes through SettingsLoader. LoadFile, registered as the
 * asset library's loader for this type, parses the text and fills a new object through its
 * reflected fields.
 */
#include "appcore/AppCoreSettings.h"

#include "appcore/SettingsLoader.h"
#include "appcore/SettingsReadContext.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/TextFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace AppCore {

std::shared_ptr<AppCoreSettings> AppCoreSettings::Instance() {
    if (auto settings = _instance.lock()) {
        return settings;
    }
    // AppCoreTypes::Register registers the same loader; doing it here as well lets Instance work
    // before that call.
    if (!Platform::AssetLibrary::HasLoader(typeid(AppCoreSettings))) {
        Platform::AssetLibrary::RegisterLoader<AppCoreSettings>(&AppCoreSettings::LoadFile);
    }
    auto settings = SettingsLoader::LoadOrCreate<AppCoreSettings>(SettingsAssetPath, ResourcesPath);
    _instance = settings;
    return settings;
}

std::shared_ptr<AppCoreSettings> AppCoreSettings::LoadFile(const std::filesystem::path& file) {
    std::optional<std::string> text = Platform::TextFile::Read(file);
    if (!text) {
        throw std::runtime_error("cannot open '" + file.string() + "'");
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& ex) {
        // The JSON library's exceptions do not derive from std::runtime_error, so a parse failure
        // is turned into the type the header promises.
        throw std::runtime_error(std::string("not valid JSON: ") + ex.what());
    }
    auto settings = std::make_shared<AppCoreSettings>();
    SettingsReadContext context;
    Platform::FieldTraits<AppCoreSettings>::Read(*settings, json, context);
    return settings;
}

} // namespace AppCore
