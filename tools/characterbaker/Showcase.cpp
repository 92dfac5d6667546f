/*
 * Assembles one scene as JSON: a camera, a light and the ground, then rows of hero figures and
 * rows of enemies, each enemy frozen in a clip. Every character sits under a holder node that
 * carries its place, its half turn and its shadow, so the model's own root is left as it was
 * built. The models take their materials from the palette passed in, so its files have to be saved
 * after this has run.
 */
#include "tools/characterbaker/Showcase.h"

#include "tools/characterbaker/HeroClips.h"
#include "tools/characterbaker/Models.h"

namespace CharacterBaker {

namespace {
// Freezes `model` at the frame of `clip` at `time`.
void Pose(Node& model, const Clip& clip, float time) {
    Node& hips = *model.Find("Hips");
    for (const auto& [bone, pose] : clip.PoseAt(time)) {
        Node& b = Rig::Bone(hips, bone);
        b.Rotation(pose.rotation);
        // A bone that the clip only rotates keeps its bind position; setting the position
        // regardless would override the offset the rig gave it.
        if (pose.moved) {
            b.Position(pose.position);
        }
    }
}

// Matches the clip's own name, not its path, and the first match wins. The result refers into
// `clips`, so that list has to outlive it.
const Clip& Find(const std::vector<std::pair<std::string, Clip>>& clips, const std::string& name) {
    for (const auto& [path, clip] : clips) {
        if (clip.Name() == name) {
            return clip;
        }
    }
    throw std::invalid_argument("no clip " + name);
}
} // namespace

nlohmann::json Showcase::Scene(Palette& palette) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Main Camera"},
                       {"position", {0, 16.5, -8.5}},
                       {"rotation", {62, 0, 0}},
                       {"components",
                        {{{"type", "Camera"},
                          {"fieldOfView", 50},
                          {"nearClipPlane", 0.3},
                          {"farClipPlane", 100},
                          {"backgroundColor", {0.16, 0.2, 0.26, 1}}}}}});
    objects.push_back({{"name", "Sun"},
                       {"rotation", {50, -30, 0}},
                       {"components",
                        {{{"type", "Light"},
                          {"color", {1, 0.96, 0.88, 1}},
                          {"intensity", 1},
                          {"ambientColor", {0.38, 0.4, 0.46, 1}}}}}});
    // The ground names its material by path instead of asking the palette, so the palette's files
    // do not include it.
    objects.push_back(
        {{"name", "Ground"},
         {"scale", {3, 1, 3}},
         {"components",
          {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"materials", {"materials/arena_ground.json"}}}}}});
    // Five heroes a row, the patchwork set first, facing the camera.
    std::vector<HeroLook> looks{HeroLooks::Patchwork()};
    for (const HeroLook& l : HeroLooks::Heroes()) {
        looks.push_back(l);
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        Node figure = Models::Figure(palette, looks[i]);
        Node holder(looks[i].name);
        // Columns are centred on x = 0 and whole-number division picks the row: i = 7 gives column
        // 2 and row 1, so x = 0 and z = 3.4. The half turn is needed because characters face +z
        // and the camera stands at negative z.
        holder.Position({(static_cast<float>(i % 5) - 2) * 1.7f, 0, 6.0f - static_cast<float>(i / 5) * 2.6f})
            .Rotation({0, 180, 0});
        holder.Component({{"type", "BlobShadow"}, {"radius", 0.7}, {"opacity", 0.45}});
        holder.Child(std::move(figure));
        objects.push_back(holder.Json());
    }
    auto clips = EnemyClips::All();
    const std::pair<const char*, float> poses[] = {{"Idle", 0.8f},     {"Run", 0.15f},     {"Punch0", 0.35f},
                                                   {"Punch2", 0.3f},   {"Die1", 1.2f},     {"Die2", 1.2f},
                                                   {"Victory0", 0.5f}, {"Victory2", 0.25f}};
    int n = 0;
    for (const auto& [name, time] : poses) {
        // Each pose needs a model of its own, since Pose changes it in place and it is then moved
        // into its holder.
        Node model = Models::Enemy(palette, {});
        Pose(model, Find(clips, name), time);
        Node holder(std::string("Enemy ") + name);
        // Four columns have no middle one, hence the 1.5: x runs through -3.15, -1.05, 1.05 and
        // 3.15, and the fifth pose starts the second row at z = -4.
        holder
            .Position(
                {(static_cast<float>(n % 4) - 1.5f) * 2.1f, 0, -1.6f - static_cast<float>(n / 4) * 2.4f})
            .Rotation({0, 180, 0});
        holder.Component({{"type", "BlobShadow"}, {"radius", 0.8}, {"opacity", 0.45}});
        holder.Child(std::move(model));
        objects.push_back(holder.Json());
        ++n;
    }
    return {{"name", "Showcase"}, {"objects", objects}};
}

} // namespace CharacterBaker
