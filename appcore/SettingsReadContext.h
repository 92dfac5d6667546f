#pragma once

#include "platform/reflect/ReadContext.h"

namespace AppCore {

// Reads settings and plain JSON records: assets are found by menu path or in the
// asset library; scene references have nothing to point at and are refused.
class SettingsReadContext : public Platform::ReadContext {
public:
    void DeferReference(const std::string& path, std::function<bool(Platform::SceneObject*)> apply) override;
    std::shared_ptr<Platform::Asset> LoadAsset(std::type_index type, const std::string& path) override;
};

} // namespace AppCore
