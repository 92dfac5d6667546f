// The settings asset as the app framework loads it at start: whatever the file holds,
// the game gets settings (the file's, or the defaults with the problem reported).
#include "fuzz/FuzzEnvironment.h"

#include "appcore/AppCoreSettings.h"
#include "appcore/SettingsLoader.h"
#include "platform/content/AssetLibrary.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Prepare();
    static bool rooted = false;
    if (!rooted) {
        // The scratch folder comes first, so its settings file is the one found.
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(Fuzz::FuzzEnvironment::Scratch());
        rooted = true;
    }
    if (Fuzz::FuzzEnvironment::WriteInput(
            AppCore::SettingsLoader::ResourcesFile(AppCore::AppCoreSettings::ResourcesPath), data, size)
            .empty()) {
        return 0;
    }
    Platform::AssetLibrary::ClearCache();
    auto settings = AppCore::SettingsLoader::LoadOrCreate<AppCore::AppCoreSettings>(
        AppCore::AppCoreSettings::SettingsAssetPath, AppCore::AppCoreSettings::ResourcesPath);
    if (!settings) {
        std::abort();
    }
    return 0;
}
