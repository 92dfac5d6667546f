#pragma once

#include <string>

namespace Platform {

// Shared content that is not part of a scene: materials, clips, textures, settings.
// Loaded once per path and shared by every field that names it.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

private:
    std::string _assetPath;
};

} // namespace Platform
