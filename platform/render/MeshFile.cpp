/*
 * Turns a JSON recipe of built-in shapes into one joined mesh with a chain of coarser versions.
 * Load reads and parses the text, and Parse validates every piece before any joining starts, so a
 * bad recipe throws without a partial result. Join then runs once per detail step over the same
 * pieces, picking a coarser tessellation each time and working out the screen size down to which
 * that step is fine enough.
 */
#include "platform/render/MeshFile.h"

#include "platform/core/TextFile.h"
#include "platform/math/Rotation.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform {

namespace {

// A validated piece, with its transform already composed. The largest absolute scale is kept
// beside it because Join needs it to size the piece's bounding sphere.
struct Piece {
    std::string shape;
    int level;
    int slot;
    glm::mat4 place;
    float largestScale;
};

// A missing key yields the fallback, but a key that is present must hold exactly three finite
// numbers; null is an error, not a default.
glm::vec3 ReadVec3(const nlohmann::json& piece, const char* key, glm::vec3 fallback,
                   const std::string& where) {
    auto it = piece.find(key);
    if (it == piece.end()) {
        return fallback;
    }
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) {
            return v.is_number() && std::isfinite(v.get<double>());
        })) {
        throw std::runtime_error(where + "/" + key + ": expected 3 numbers");
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

Piece ReadPiece(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) {
        throw std::runtime_error(where + ": expected an object");
    }
    // Unknown keys are rejected so that a misspelt "position" fails loudly and does not leave the
    // piece at the origin.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"mesh", "slot", "position", "rotation", "scale"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; })) {
            throw std::runtime_error(where + ": unknown field '" + it.key() + "'");
        }
    }
    auto mesh = j.find("mesh");
    // This lookup also creates and caches the shape with its coarser levels, which Join fetches
    // later.
    if (mesh == j.end() || !mesh->is_string() || !Mesh::Builtin(mesh->get<std::string>())) {
        throw std::runtime_error(where + "/mesh: expected the name of a built-in mesh");
    }
    auto [shape, level] = PrimitiveMeshes::SplitLevel(mesh->get<std::string>());
    int slot = 0;
    if (auto s = j.find("slot"); s != j.end()) {
        if (!s->is_number_integer() || s->get<int>() < 0 || s->get<int>() >= MeshFile::MaxSlots) {
            throw std::runtime_error(where + "/slot: expected a whole number from 0 to " +
                                     std::to_string(MeshFile::MaxSlots - 1));
        }
        slot = s->get<int>();
    }
    glm::vec3 position = ReadVec3(j, "position", glm::vec3(0), where);
    glm::vec3 rotation = ReadVec3(j, "rotation", glm::vec3(0), where);
    glm::vec3 scale = ReadVec3(j, "scale", glm::vec3(1), where);
    // One zero axis makes the product zero, and MeshMerge needs to invert this transform. The test
    // is on volume, so a piece tiny in all directions fails too: 0.00001 on each axis gives 1e-15.
    if (glm::abs(scale.x * scale.y * scale.z) < 1e-12f) {
        throw std::runtime_error(where + "/scale: a piece flat in some direction shows nothing");
    }
    // Applied right to left: scale along the piece's own axes, then rotate, then move into place.
    glm::mat4 place = glm::translate(glm::mat4(1), position) * glm::mat4_cast(Rotation::Euler(rotation)) *
                      glm::scale(glm::mat4(1), scale);
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return {shape, level, slot, place, largest};
}

// Stops at the shape's last level. With four levels, a piece written at level 2 becomes level 3 at
// step 1 and stays there at step 2. Level 0 is written without a suffix.
std::string LevelName(const Piece& p, int step) {
    int last = PrimitiveMeshes::LevelCount(p.shape) - 1;
    int level = std::min(p.level + step, last);
    return level == 0 ? p.shape : p.shape + "@" + std::to_string(level);
}

// True if the piece would still get coarser going from this step to the next.
bool CanStep(const Piece& p, int step) {
    return p.level + step < PrimitiveMeshes::LevelCount(p.shape) - 1;
}

// Builds the joined mesh with every round piece `step` levels coarser than written.
std::shared_ptr<Mesh> Join(const std::vector<Piece>& pieces, int step, const std::string& name) {
    MeshMerge merge;
    // MeshMerge holds plain pointers, so these references keep the meshes alive until Build is
    // done; the radius loop reads them as well.
    std::vector<std::shared_ptr<Mesh>> used;
    for (const Piece& p : pieces) {
        used.push_back(Mesh::Builtin(LevelName(p, step)));
        merge.Add(*used.back(), p.place, p.slot, p.shape == "cube");
    }
    std::shared_ptr<Mesh> mesh = merge.Build(step == 0 ? name : name + "@" + std::to_string(step));
    // Fine enough while every piece is: a piece covers the joined mesh's pixels scaled by
    // its share of the joined radius.
    float detail = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // A piece already at its coarsest looks the same in the next step, so it sets no limit. If
        // none can step, detail stays 0 and the mesh is kept at any size.
        if (!CanStep(pieces[i], step)) {
            continue;
        }
        const Mesh& piece = *used[i];
        float pieceRadius = piece.BoundsRadius() * pieces[i].largestScale;
        if (pieceRadius > 0) {
            // If a piece needs 40 pixels and has radius 0.5 in a joined mesh of radius 2, the
            // whole must cover 40 * 2 / 0.5 = 160 pixels. The most demanding piece decides.
            detail = std::max(detail, piece.DetailPixels() * mesh->BoundsRadius() / pieceRadius);
        }
    }
    mesh->SetDetailPixels(detail);
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> MeshFile::Parse(const nlohmann::json& recipe, const std::string& name) {
    if (!recipe.is_object()) {
        throw std::runtime_error("a mesh file is a JSON object with a list of pieces");
    }
    auto list = recipe.find("pieces");
    if (list == recipe.end() || !list->is_array() || list->empty()) {
        throw std::runtime_error("pieces: expected a list of at least one piece");
    }
    if (list->size() > static_cast<size_t>(MaxPieces)) {
        throw std::runtime_error("pieces: more than " + std::to_string(MaxPieces) + " pieces");
    }
    std::vector<Piece> pieces;
    for (size_t i = 0; i < list->size(); ++i) {
        pieces.push_back(ReadPiece((*list)[i], "pieces/" + std::to_string(i)));
    }
    std::shared_ptr<Mesh> mesh = Join(pieces, 0, name);
    std::vector<std::shared_ptr<Mesh>> coarser;
    for (int step = 1;
         std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return CanStep(p, step - 1); });
         ++step) {
        coarser.push_back(Join(pieces, step, name));
    }
    mesh->SetCoarserLevels(std::move(coarser));
    return mesh;
}

std::shared_ptr<Mesh> MeshFile::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = TextFile::Read(file);
    if (!text) {
        throw std::runtime_error("cannot read the file");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which is
    // reported in this file's own way.
    nlohmann::json recipe = nlohmann::json::parse(*text, nullptr, false);
    if (recipe.is_discarded()) {
        throw std::runtime_error("not valid JSON");
    }
    return Parse(recipe, file.filename().string());
}

} // namespace Platform
