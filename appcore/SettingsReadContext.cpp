/*
 * Resolves the asset references met while settings are read and reports failures as FieldError.
 */
#include "appcore/SettingsReadContext.h"

#include "appcore/SettingsAssetTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/FieldOps.h"

namespace AppCore {

void SettingsReadContext::DeferReference(const std::string& path,
                                         std::function<bool(Platform::SceneObject*)>) {
    throw Platform::FieldError("'" + path + "' refers to a scene object, which plain JSON cannot hold");
}

std::shared_ptr<Platform::Asset> SettingsReadContext::LoadAsset(std::type_index type,
                                                                const std::string& path) {
    // Menu paths come first, so a registered name wins over a library file of the same path. The
    // requested type matters only to the library lookup.
    if (auto made = SettingsAssetTypes::Create(path)) {
        return made;
    }
    try {
        return Platform::AssetLibrary::Load(type, path);
    } catch (const std::runtime_error& ex) {
        // Keeps the loader's message but changes the type to the one DeferReference also throws.
        throw Platform::FieldError(ex.what());
    }
}

} // namespace AppCore
