#pragma once

#include "platform/reflect/Asset.h"

#include <functional>
#include <memory>
#include <string>

namespace AppCore {

// Settings-asset types that settings files may name by their menu path (for
// instance "AppCore/JSON/HostJsonClient") instead of pointing at a file of their
// own; every such reference makes a new asset of the type.
class SettingsAssetTypes {
public:
    using Factory = std::function<std::shared_ptr<Platform::Asset>()>;

    template <class T> static void Register(const std::string& menuPath) {
        Add(menuPath, [] { return std::static_pointer_cast<Platform::Asset>(std::make_shared<T>()); });
    }
    static void Add(const std::string& menuPath, Factory factory);
    // Null when no type is registered under the path.
    static std::shared_ptr<Platform::Asset> Create(const std::string& menuPath);
};

} // namespace AppCore
