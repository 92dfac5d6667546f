#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

class Mesh;

// A mesh file ("meshes/enemy_head.mesh.json") is a recipe of primitive pieces joined
// into one mesh, a submesh per slot, as a baker writes for a character's reduced detail:
//
//   { "pieces": [ { "mesh": "cone@2", "slot": 1, "position": [0, 0.3, 0],
//                   "rotation": [-20, 0, 35], "scale": [0.1, 0.3, 0.1] } ] }
//
// `slot` (default 0) picks the submesh and so the material; rotation is in degrees,
// scale defaults to 1. The joined mesh carries coarser levels, each with every round
// piece one tessellation further down, and each level's size on screen is the one at
// which all its pieces are as fine as they would be drawn on their own.
class MeshFile {
public:
    static constexpr int MaxPieces = 64;
    static constexpr int MaxSlots = 16;

    // Throws std::runtime_error with the reason, naming the piece and field at fault.
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& file);
    static std::shared_ptr<Mesh> Parse(const nlohmann::json& recipe, const std::string& name);
};

} // namespace Platform
