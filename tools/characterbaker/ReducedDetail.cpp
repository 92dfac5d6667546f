#include "tools/characterbaker/ReducedDetail.h"

#include "tools/characterbaker/Rig.h"

#include <algorithm>
#include <cmath>

namespace CharacterBaker {

namespace {
// The tessellation a round part is drawn at when the character is ReducedDetail::Pixels
// tall: the characters' round parts are horns and knobs a tenth to a fifth of their
// height, 10 to 20 pixels there, where the renderer draws them at their third level.
std::string ReducedMesh(const std::string& mesh) {
    if (mesh.find('@') != std::string::npos || mesh == "cube" || mesh == "plane" || mesh == "quad") {
        return mesh;
    }
    return mesh + "@2";
}

// The node's numbers are floats; written as doubles they would carry float noise.
nlohmann::json Millimetres(const nlohmann::json& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& x : v) {
        out.push_back(std::round(x.get<double>() * 1000.0) / 1000.0);
    }
    return out;
}

bool IsBone(const Node& n) {
    const auto& names = Rig::BoneNames();
    return std::find(names.begin(), names.end(), n.Name()) != names.end();
}

const nlohmann::json* MeshRendererOf(const Node& n) {
    auto components = n.Fields().find("components");
    if (components == n.Fields().end()) {
        return nullptr;
    }
    for (const auto& c : *components) {
        if (c.value("type", "") == "MeshRenderer") {
            return &c;
        }
    }
    return nullptr;
}
} // namespace

ReducedDetail::ReducedDetail(const Node& model, const std::string& prefix) {
    for (const Node& child : model.Children()) {
        if (child.Name() == "Hips") {
            AddBone(child, "Hips", prefix);
        }
    }
}

void ReducedDetail::AddBone(const Node& bone, const std::string& path, const std::string& prefix) {
    nlohmann::json pieces = nlohmann::json::array();
    nlohmann::json materials = nlohmann::json::array();
    for (const Node& child : bone.Children()) {
        if (IsBone(child)) {
            AddBone(child, path + "/" + child.Name(), prefix);
            continue;
        }
        const nlohmann::json* renderer = MeshRendererOf(child);
        if (renderer == nullptr || !child.Children().empty() || !child.Fields().value("active", true)) {
            continue;
        }
        const std::string material = (*renderer)["materials"][0];
        auto slot = std::find(materials.begin(), materials.end(), material);
        if (slot == materials.end()) {
            materials.push_back(material);
            slot = materials.end() - 1;
        }
        nlohmann::json piece = {{"mesh", ReducedMesh((*renderer)["mesh"])}};
        if (slot != materials.begin()) {
            piece["slot"] = slot - materials.begin();
        }
        for (const char* key : {"position", "rotation", "scale"}) {
            if (child.Fields().contains(key)) {
                piece[key] = Millimetres(child.Fields()[key]);
            }
        }
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) {
        return;
    }
    std::string file = "meshes/" + prefix + "_" + bone.Name() + ".mesh.json";
    _files[file] = {{"pieces", pieces}};
    _entries.push_back({{"bone", "@" + path}, {"mesh", file}, {"materials", materials}});
}

} // namespace CharacterBaker
