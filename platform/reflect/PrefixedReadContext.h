#pragma once

#include "platform/reflect/ReadContext.h"

#include <string>

namespace Platform {

// Reads the inside of a list or record through the context that reads the whole
// field, naming where inside it a warning belongs ("[2]: count: ..."), the same way
// errors from inside are named.
class PrefixedReadContext : public ReadContext {
public:
    PrefixedReadContext(ReadContext& outer, std::string prefix) : _outer(outer), _prefix(std::move(prefix)) {}

    void DeferReference(const std::string& path, std::function<bool(SceneObject*)> apply) override {
        _outer.DeferReference(path, std::move(apply));
    }
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path) override {
        return _outer.LoadAsset(type, path);
    }
    void Warn(const std::string& reason) override { _outer.Warn(_prefix + reason); }

private:
    ReadContext& _outer;
    std::string _prefix;
};

} // namespace Platform
