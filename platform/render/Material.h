#pragma once

#include "platform/math/Color.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumNames.h"
#include "platform/render/Texture2D.h"

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

enum class RenderMode { Opaque, Transparent };

template <> struct EnumNames<RenderMode> {
    static constexpr std::array<std::pair<RenderMode, std::string_view>, 2> values{
        {{RenderMode::Opaque, "Opaque"}, {RenderMode::Transparent, "Transparent"}}};
};

// How a surface looks: a colour (its alpha is the opacity of see-through surfaces),
// an emitted colour added after lighting, an optional texture multiplied in, and
// whether it is opaque or see-through (alpha blended, drawn after the opaque ones).
// Renderers share materials; change a shared one and every user changes.
//
// File form ("materials/x.json"):
//   { "color": [1, 0.2, 0.2], "emission": [0, 0, 0], "renderMode": "Transparent",
//     "texture": "textures/x.png", "unlit": false }
class Material : public Asset {
public:
    Material() = default;
    explicit Material(Color color, RenderMode mode = RenderMode::Opaque) : _color(color), _mode(mode) {}

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Color Emission() const { return _emission; }
    void SetEmission(Color c) { _emission = c; }
    RenderMode Mode() const { return _mode; }
    void SetMode(RenderMode mode) { _mode = mode; }
    bool IsTransparent() const { return _mode == RenderMode::Transparent; }
    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { _texture = std::move(texture); }
    // Unlit surfaces show their colour as is (lines, effects, interface pictures).
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }

    // Throws std::runtime_error naming the field and the reason.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j);
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file);

    // Drawn for a slot that has no material, loud enough to be noticed.
    static const std::shared_ptr<Material>& Missing();

private:
    Color _color = Color::White();
    Color _emission = Color::Black();
    RenderMode _mode = RenderMode::Opaque;
    std::shared_ptr<Texture2D> _texture;
    bool _unlit = false;
};

} // namespace Platform
