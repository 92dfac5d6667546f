/*
 * Keeps one process-wide table from menu path to factory. Add and Create both reach it through
 * Factories(), which builds it on first use with three client types already in it, so no start-up
 * call has to come first.
 */
#include "appcore/SettingsAssetTypes.h"

#include "appcore/HostJsonClient.h"
#include "appcore/LibraryJsonClient.h"
#include "appcore/VornellVibroClient.h"

#include <map>

namespace AppCore {

namespace {
std::map<std::string, SettingsAssetTypes::Factory>& Factories() {
    // The framework's own clients are always known, so the settings never depend on registration order.
    static std::map<std::string, SettingsAssetTypes::Factory> factories = [] {
        std::map<std::string, SettingsAssetTypes::Factory> f;
        f["AppCore/JSON/HostJsonClient"] = [] { return std::make_shared<HostJsonClient>(); };
        f["AppCore/JSON/LibraryJsonClient"] = [] { return std::make_shared<LibraryJsonClient>(); };
        f["AppCore/Vibration/VornellVibroClient"] = [] { return std::make_shared<VornellVibroClient>(); };
        return f;
    }();
    return factories;
}
} // namespace

void SettingsAssetTypes::Add(const std::string& menuPath, Factory factory) {
    // Adding a path that is already known replaces its factory, the built-in ones included; assets
    // made earlier are not touched.
    Factories()[menuPath] = std::move(factory);
}

std::shared_ptr<Platform::Asset> SettingsAssetTypes::Create(const std::string& menuPath) {
    auto it = Factories().find(menuPath);
    return it == Factories().end() ? nullptr : it->second();
}

} // namespace AppCore
