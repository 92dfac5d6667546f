#pragma once

#include "platform/core/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Platform {

class SceneObject;
class Asset;

// What a field reader needs from the loader that drives it.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // `apply` runs once the whole tree exists, with the object the path names (or
    // null); it returns false when that object lacks what the field needs.
    virtual void DeferReference(const std::string& path, std::function<bool(SceneObject*)> apply) = 0;
    // Throws FieldError when the asset cannot be loaded.
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path) = 0;
    // A value was taken, but changed (a count cut to its limit). Loaders that know
    // where they are in a file say so; the rest still tell the log.
    virtual void Warn(const std::string& reason) { Log::Warning(reason); }
};

} // namespace Platform
