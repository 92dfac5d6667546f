/*
 * Finds and caches content assets in one state shared by the whole process. A load asks the cache
 * first; on a miss it needs a loader for the type, a path that stays relative and a file under one
 * of the roots. Roots and loaders must therefore be in place before an asset is first loaded.
 */
#include "platform/content/AssetLibrary.h"

#include <map>
#include <stdexcept>

namespace Platform {

namespace {
struct State {
    std::vector<std::filesystem::path> roots;
    std::unordered_map<std::type_index, AssetLibrary::Loader> loaders;
    // The type is part of the key, so the same path can be cached once per asset type. Paths
    // compare as text: "a/b.wav" and "a//b.wav" are two entries.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
State& S() {
    static State s;
    return s;
}

bool IsSafeRelative(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute() || path.empty()) {
        return false;
    }
    // Whole path parts are compared, so "a..b/c" passes while "a/../b" is refused.
    for (auto& part : p) {
        if (part == "..") {
            return false; // content may not reach outside its roots
        }
    }
    return true;
}
} // namespace

void AssetLibrary::AddRoot(const std::filesystem::path& root) {
    for (auto& r : S().roots) {
        if (r == root) {
            return;
        }
    }
    S().roots.push_back(root);
}

void AssetLibrary::ClearRoots() {
    S().roots.clear();
}

const std::vector<std::filesystem::path>& AssetLibrary::Roots() {
    return S().roots;
}

std::filesystem::path AssetLibrary::Resolve(const std::string& relativePath) {
    if (!IsSafeRelative(relativePath)) {
        return {};
    }
    for (auto& root : S().roots) {
        std::filesystem::path full = root / relativePath;
        std::error_code ec;
        // With an error code this call does not throw; a file that cannot be examined counts as
        // absent and the next root is tried.
        if (std::filesystem::is_regular_file(full, ec)) {
            return full;
        }
    }
    return {};
}

void AssetLibrary::RegisterLoader(std::type_index type, Loader loader) {
    S().loaders[type] = std::move(loader);
}

bool AssetLibrary::HasLoader(std::type_index type) {
    return S().loaders.count(type) != 0;
}

std::shared_ptr<Asset> AssetLibrary::Load(std::type_index type, const std::string& relativePath) {
    auto key = std::make_pair(type, relativePath);
    auto cached = S().cache.find(key);
    if (cached != S().cache.end()) {
        return cached->second;
    }
    auto loader = S().loaders.find(type);
    if (loader == S().loaders.end()) {
        throw std::runtime_error("no loader for the asset type of '" + relativePath + "'");
    }
    // Resolve makes the same check but answers only with an empty path. Testing here first lets
    // the error tell a bad path from a missing file.
    if (!IsSafeRelative(relativePath)) {
        throw std::runtime_error("'" + relativePath + "' is not a relative path inside the content folders");
    }
    std::filesystem::path file = Resolve(relativePath);
    if (file.empty()) {
        throw std::runtime_error("'" + relativePath + "' was not found in the content folders");
    }
    std::shared_ptr<Asset> asset = loader->second(file);
    if (!asset) {
        throw std::runtime_error("'" + relativePath + "' could not be loaded");
    }
    asset->SetAssetPath(relativePath);
    // Reached only on success, so a failed load leaves no entry and the next request tries again.
    S().cache[key] = asset;
    return asset;
}

void AssetLibrary::Put(std::type_index type, const std::string& relativePath, std::shared_ptr<Asset> asset) {
    if (asset) {
        asset->SetAssetPath(relativePath);
    }
    S().cache[std::make_pair(type, relativePath)] = std::move(asset);
}

void AssetLibrary::ClearCache() {
    S().cache.clear();
}

} // namespace Platform
