#pragma once

#include "tools/characterbaker/Node.h"

#include <map>
#include <string>

namespace CharacterBaker {

// A character's reduced detail: on every bone, the rigid parts hung directly from it
// joined into one mesh file, round ones at the tessellation their size calls for when the
// whole character is `Pixels` tall on screen, the size below which the renderer swaps
// them in. Parts that ride on their own (props that move, variants that come and go) are
// not joined, so a character with those gets none.
class ReducedDetail {
public:
    static constexpr float Pixels = 96;

    // Mesh files by path ("meshes/enemy_Head.mesh.json"), and the ImpostorSource fields
    // that name them for `model`'s rig under "Hips".
    ReducedDetail(const Node& model, const std::string& prefix);
    const std::map<std::string, nlohmann::json>& Files() const { return _files; }
    nlohmann::json Entries() const { return _entries; }

private:
    void AddBone(const Node& bone, const std::string& path, const std::string& prefix);

    std::map<std::string, nlohmann::json> _files;
    nlohmann::json _entries = nlohmann::json::array();
};

} // namespace CharacterBaker
