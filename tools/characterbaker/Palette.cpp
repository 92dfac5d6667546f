/*
 * Builds material descriptions and files them by asset path. Both kinds of colour go through one
 * registering step, so a name stands for one material throughout a palette.
 */
#include "tools/characterbaker/Palette.h"

#include <stdexcept>

namespace CharacterBaker {

namespace {
nlohmann::json Rgba(Vec3 c, float a = 1) {
    return {c[0], c[1], c[2], a};
}
} // namespace

std::string Palette::Color(const std::string& name, Vec3 rgb) {
    return Add(name, {{"color", Rgba(rgb)}});
}

// Shares its names with Color: the extra emission entry makes the material differ, so using one
// name for both throws.
std::string Palette::Glow(const std::string& name, Vec3 rgb) {
    return Add(name,
               {{"color", Rgba(rgb)}, {"emission", Rgba({rgb[0] * 0.8f, rgb[1] * 0.8f, rgb[2] * 0.8f})}});
}

std::string Palette::Add(const std::string& name, nlohmann::json material) {
    std::string path = "materials/characters/" + name + ".json";
    // emplace leaves a stored material alone, so asking again for the same name and colour simply
    // returns the path.
    auto [it, added] = _files.emplace(path, material);
    if (!added && it->second != material) {
        // Two recipes asking one name for different colours would make one of them lie.
        throw std::logic_error("material " + name + " is defined twice with different colours");
    }
    return path;
}

} // namespace CharacterBaker
