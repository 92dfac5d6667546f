#pragma once

#include "platform/content/AssetLibrary.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace AppCore {

// Load-or-create for a settings-asset type: the settings file in the resources
// folder of the content, or else a new asset with the type's defaults. The new one
// is put into the asset library, so every reader shares it until the cache is cleared.
class SettingsLoader {
public:
    static constexpr const char* ResourcesFolder = "resources";

    // "resources/<resourcesPath>.json"
    static std::string ResourcesFile(const std::string& resourcesPath);

    template <class T>
    static std::shared_ptr<T> LoadOrCreate(const std::string& settingsAssetPath,
                                           const std::string& resourcesPath) {
        (void)settingsAssetPath; // where the authoring project keeps it; nothing to do with it at run time
        std::string file = ResourcesFile(resourcesPath);
        if (auto loaded = std::dynamic_pointer_cast<T>(TryLoad(typeid(T), file))) {
            return loaded;
        }
        auto created = std::make_shared<T>();
        if (!created) {
            throw std::runtime_error(std::string("Resources object of type '") + T::FullTypeName +
                                     "' doesn't exist at path '" + resourcesPath + "'");
        }
        Platform::AssetLibrary::Put(typeid(T), file, created);
        return created;
    }

private:
    // Null when the file is absent or unreadable; a file that exists but cannot be read is reported.
    static std::shared_ptr<Platform::Asset> TryLoad(std::type_index type, const std::string& file);
};

} // namespace AppCore
