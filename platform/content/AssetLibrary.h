#pragma once

#include "platform/reflect/Asset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

// Finds content files by their path relative to the asset roots and loads each
// asset once. Every asset type registers a loader; a loader reports failure by
// throwing std::runtime_error with the reason.
class AssetLibrary {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file)>;

    // Roots are searched in the order they were added (the source assets first,
    // then folders the build generates, such as baked sounds).
    static void AddRoot(const std::filesystem::path& root);
    static void ClearRoots();
    static const std::vector<std::filesystem::path>& Roots();
    // The full path of a relative content path, or empty when no root has it.
    static std::filesystem::path Resolve(const std::string& relativePath);

    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
        RegisterLoader(typeid(T), [load](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
            return load(file);
        });
    }
    static void RegisterLoader(std::type_index type, Loader loader);
    static bool HasLoader(std::type_index type);

    // Loads (or returns the cached) asset; throws std::runtime_error naming the path and reason.
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& relativePath);
    template <class T> static std::shared_ptr<T> Load(const std::string& relativePath) {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), relativePath));
    }
    // Adds an asset made in code under a path, so content can name it.
    static void Put(std::type_index type, const std::string& relativePath, std::shared_ptr<Asset> asset);
    static void ClearCache();
};

} // namespace Platform
