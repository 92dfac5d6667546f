#include "platform/render/Material.h"

#include "platform/content/AssetLibrary.h"
#include "platform/core/TextFile.h"
#include "platform/reflect/Fields.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform {

namespace {

// Material files name other assets (a texture) but no scene objects.
class AssetOnlyContext : public ReadContext {
public:
    void DeferReference(const std::string& path, std::function<bool(SceneObject*)>) override {
        throw FieldError("a material cannot refer to the scene object '" + path + "'");
    }
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path) override {
        try {
            return AssetLibrary::Load(type, path);
        } catch (const std::runtime_error& e) {
            // Rethrown as a FieldError so that ReadField catches it and puts the key in front,
            // giving "texture: " and then the reason.
            throw FieldError(e.what());
        }
    }
};

template <class T> void ReadField(const nlohmann::json& j, const char* key, T& value, ReadContext& ctx) {
    auto it = j.find(key);
    // An absent key leaves the value alone, so the material keeps its member default.
    if (it == j.end()) {
        return;
    }
    try {
        FieldOpsFor<T>().read(&value, *it, ctx);
    } catch (const FieldError& e) {
        throw std::runtime_error(std::string(key) + ": " + e.what());
    }
}

} // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) {
        throw std::runtime_error("a material is a JSON object, not " + JsonKind(j));
    }
    static const char* const known[] = {"color", "emission", "renderMode", "texture", "unlit"};
    // A misspelt key such as "colour" is an error instead of silently leaving the default. A new
    // field needs both an entry in the list above and a ReadField call below.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
            throw std::runtime_error("unknown field '" + it.key() + "'");
        }
    }
    auto m = std::make_shared<Material>();
    AssetOnlyContext ctx;
    ReadField(j, "color", m->_color, ctx);
    ReadField(j, "emission", m->_emission, ctx);
    ReadField(j, "renderMode", m->_mode, ctx);
    ReadField(j, "texture", m->_texture, ctx);
    ReadField(j, "unlit", m->_unlit, ctx);
    if (m->_mode != RenderMode::Opaque && m->_mode != RenderMode::Transparent) {
        throw std::runtime_error("renderMode: not a render mode");
    }
    return m;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file) {
    std::optional<std::string> text = TextFile::Read(file);
    if (!text) {
        throw std::runtime_error("cannot open the file");
    }
    // With exceptions turned off, the parser reports bad text as a discarded value.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        throw std::runtime_error("not valid JSON");
    }
    return FromJson(j);
}

const std::shared_ptr<Material>& Material::Missing() {
    // Created on first use and then shared by every caller, so changing it changes all of them.
    // Being unlit, it keeps its full magenta in a dark scene.
    static const std::shared_ptr<Material> missing = [] {
        auto m = std::make_shared<Material>(Color(1, 0, 1, 1));
        m->SetUnlit(true);
        m->SetAssetPath("<missing material>");
        return m;
    }();
    return missing;
}

} // namespace Platform
