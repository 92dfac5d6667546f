/*
 * Registers the rendering component types and one loader for each kind of rendering asset.
 * Materials, meshes and textures hand loading to functions of their own classes, while sprites and
 * render textures are put together here. The render texture loader rejects a bad file by throwing.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/AssetLibrary.h"
#include "platform/core/TextFile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform {

namespace {

// "render-textures/x.json": { "width": 512, "height": 512 }
std::shared_ptr<RenderTexture> LoadRenderTexture(const std::filesystem::path& file) {
    // A failed read becomes empty text, and parsing with exceptions turned off gives a discarded
    // value for that as for broken JSON, so both end in the error below.
    nlohmann::json j = nlohmann::json::parse(TextFile::Read(file).value_or(""), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        throw std::runtime_error("a render texture file is a JSON object with width and height");
    }
    auto size = [&](const char* key) {
        auto it = j.find(key);
        // Tested left to right, so the number is read only once it is known to be an integer:
        // 512.0 is refused as a float, 0 and 8193 as out of range.
        if (it == j.end() || !it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 8192) {
            throw std::runtime_error(std::string(key) + ": expected a whole number of pixels from 1 to 8192");
        }
        return it->get<int>();
    };
    return std::make_shared<RenderTexture>(size("width"), size("height"));
}

} // namespace

void RenderTypes::Register() {
    TypeRegistry::Register<Camera, MeshRenderer, Light, BlobShadow, ParticleSystem, LineRenderer,
                           ImpostorSource>();

    AssetLibrary::RegisterLoader<Material>(&Material::LoadFile);
    AssetLibrary::RegisterLoader<Mesh>(&MeshFile::Load);
    AssetLibrary::RegisterLoader<Texture2D>(&Texture2D::LoadFile);
    // A sprite file is a plain image: "hero.png" becomes a sprite named "hero".
    AssetLibrary::RegisterLoader<Sprite>([](const std::filesystem::path& file) {
        auto sprite = Sprite::Create(Texture2D::LoadFile(file));
        sprite->SetName(file.stem().string());
        return sprite;
    });
    AssetLibrary::RegisterLoader<RenderTexture>(&LoadRenderTexture);
}

} // namespace Platform
