/*
 * Assembles the generated characters as trees of nodes. Hero, Enemy and Figure each build a rig
 * from proportions, cover its limbs, hang further pieces under bones looked up by name, and only
 * then move the finished hips under a "Model" root. That order matters, because bone lookups go
 * through the local hips tree, which must not be used once it has been moved. The palette is
 * passed by reference throughout, so building a character also registers the materials it names.
 */
#include "tools/characterbaker/Models.h"

#include "tools/characterbaker/Body.h"
#include "tools/characterbaker/HeroParts.h"
#include "tools/characterbaker/Ragdoll.h"
#include "tools/characterbaker/ReducedDetail.h"

namespace CharacterBaker {

namespace {
nlohmann::json Animator(const std::string& set) {
    return {{"type", "Animator"}, {"set", set}, {"unscaledTime", false}, {"cullOffscreen", true}};
}

// Hangs one look's five parts on the rig. Legs go straight on the hips, the other four under their
// bones. The parts are added whether worn or not, so an unworn look is present but inactive and
// can be shown later by switching it on.
void AddVariants(Node& hips, const HeroLook& look, Palette& palette, bool worn) {
    HeroParts parts(look, palette);
    Node& head = Rig::Bone(hips, "Head");
    head.Child(parts.Head().Active(worn));
    Rig::Bone(hips, "Chest").Child(parts.Torso().Active(worn));
    Rig::Bone(hips, "LeftHand").Child(parts.LeftHand().Active(worn));
    Rig::Bone(hips, "RightHand").Child(parts.RightHand().Active(worn));
    hips.Child(parts.Legs().Active(worn));
}

// Hero and Figure both come through here, so they name the same three materials. Limb width is
// left at its default of 0.15.
BodyColours HeroBody(Palette& palette) {
    return {palette.Color("Patchwork_cloth", {0.80f, 0.70f, 0.52f}),
            palette.Color("Patchwork_boots", {0.36f, 0.24f, 0.18f}),
            palette.Color("Patchwork_waist", {0.55f, 0.42f, 0.30f})};
}
} // namespace

Proportions Models::EnemyProportions() {
    Proportions p;
    p.hipsHeight = 0.66f;
    p.chest = 0.2f;
    p.neck = 0.32f;
    p.head = 0.0f;
    p.shoulderX = 0.46f;
    p.shoulderY = 0.2f;
    p.upperArm = 0.34f;
    p.lowerArm = 0.32f;
    p.hipX = 0.18f;
    p.upperLeg = 0.27f;
    p.lowerLeg = 0.26f;
    return p;
}

Node Models::Figure(Palette& palette, const HeroLook& look) {
    const Proportions p = HeroProportions();
    Node hips = Rig::Build(p);
    Body::AddLimbs(hips, p, HeroBody(palette));
    AddVariants(hips, look, palette, true);
    Node model("Model");
    model.Child(std::move(hips));
    return model;
}

Node Models::Hero(Palette& palette, const ModelOptions& /*options*/) {
    const Proportions p = HeroProportions();
    Node hips = Rig::Build(p);
    const HeroLook& patchwork = HeroLooks::Patchwork();
    Body::AddLimbs(hips, p, HeroBody(palette));
    // Fixed points the hero's skills aim from, whatever head is worn.
    Node& head = Rig::Bone(hips, "Head");
    head.Child(Node("LeftEye").Position({-0.13f, 0.32f, 0.3f}));
    head.Child(Node("RightEye").Position({0.13f, 0.32f, 0.3f}));
    AddVariants(hips, patchwork, palette, true);
    for (const HeroLook& look : HeroLooks::Heroes()) {
        AddVariants(hips, look, palette, false);
    }
    Ragdoll::Add(hips, p);

    // The hero always animates: its game components sit beside the animator, the IK
    // aiming after each pose and the ragdoll hand-over carrying the run into a fall.
    Node model("Model");
    model.Component(Animator("animations/hero_locomotion.set.json"));
    model.Component({{"type", "RagdollBones"}});
    // The "@" paths name nodes below this model, so they must match the glider's name and its two
    // foot target names.
    model.Component({{"type", "IkController"},
                     {"_leftLegGlaider", "@Glider/LeftFootTarget"},
                     {"_rightLegGlaider", "@Glider/RightFootTarget"},
                     {"_ikTranslateSpeed", 2}});
    model.Child(std::move(hips));
    model.Child(Glider(palette).Active(false));
    return model;
}

Node Models::Glider(Palette& palette) {
    const std::string deck = palette.Color("Glider_deck", {0.95f, 0.82f, 0.22f});
    const std::string trim = palette.Color("Glider_trim", {0.18f, 0.2f, 0.26f});
    const std::string jet = palette.Glow("Glider_jet", {0.3f, 0.9f, 1.0f});
    Node glider("Glider");
    glider.Child(Node::Piece("Deck", "cube", deck, {0, 0.03f, 0.05f}, {0.62f, 0.06f, 1.3f}));
    glider.Child(Node::Piece("Nose", "cube", deck, {0, 0.05f, 0.72f}, {0.44f, 0.06f, 0.24f}, {-12, 45, 0}));
    glider.Child(Node::Piece("Rail", "cube", trim, {0, -0.01f, 0.05f}, {0.68f, 0.04f, 1.18f}));
    glider.Child(Node::Piece("Jet", "cube", jet, {0, 0.02f, -0.62f}, {0.3f, 0.08f, 0.06f}));
    // The targets' height of 0.06 is the deck's top face: centre 0.03 plus half of its 0.06
    // thickness. The right foot stands ahead of the left, turned 20 degrees.
    glider.Child(Node("LeftFootTarget").Position({-0.15f, 0.06f, -0.05f}));
    glider.Child(Node("RightFootTarget").Position({0.15f, 0.06f, 0.2f}).Rotation({0, 20, 0}));
    return glider;
}

Node Models::Enemy(Palette& palette, const ModelOptions& options) {
    const Proportions p = EnemyProportions();
    const std::string skin = palette.Color("Enemy_skin", {0.62f, 0.16f, 0.40f});
    const std::string dark = palette.Color("Enemy_dark", {0.26f, 0.10f, 0.22f});
    const std::string bone = palette.Color("Enemy_bone", {0.92f, 0.88f, 0.74f});
    const std::string eyes = palette.Glow("Enemy_eyes", {1.0f, 0.85f, 0.1f});
    Node hips = Rig::Build(p);
    Body::AddLimbs(hips, p, {dark, bone, dark, 0.17f});
    hips.Child(Node::Piece("Belly", "cube", skin, {0, 0.02f, 0.02f}, {0.52f, 0.3f, 0.4f}));
    // A hunched block of shoulders: from above the enemy is wide and low, unlike the hero.
    Rig::Bone(hips, "Chest")
        .Child(Node::Piece("Hunch", "cube", skin, {0, 0.16f, -0.02f}, {0.8f, 0.42f, 0.5f}, {18, 0, 0}));
    Rig::Bone(hips, "Chest")
        .Child(Node::Piece("Spikes", "cube", bone, {0, 0.38f, -0.16f}, {0.36f, 0.12f, 0.12f}, {30, 0, 0}));
    Node& head = Rig::Bone(hips, "Head");
    head.Child(Node::Piece("Skull", "cube", skin, {0, 0.08f, 0.14f}, {0.4f, 0.34f, 0.4f}));
    head.Child(Node::Piece("Jaw", "cube", dark, {0, -0.04f, 0.2f}, {0.34f, 0.1f, 0.3f}));
    // Mirrors each piece across x by negating both offset and roll: side -1 puts the left horn at
    // x -0.2 with roll 35, side 1 the right horn at 0.2 with roll -35.
    for (int side : {-1, 1}) {
        head.Child(Node::Piece(side < 0 ? "LeftEye" : "RightEye", "cube", eyes, {side * 0.1f, 0.12f, 0.345f},
                               {0.1f, 0.06f, 0.02f}, {0, 0, side * -15.0f}));
        head.Child(Node::Piece(side < 0 ? "LeftHorn" : "RightHorn", "cone", bone, {side * 0.2f, 0.28f, 0.08f},
                               {0.1f, 0.3f, 0.1f}, {-20, 0, side * -35.0f}));
        std::string s = side < 0 ? "Left" : "Right";
        Rig::Bone(hips, s + "Hand")
            .Child(Node::Piece("Fist", "cube", skin, {0, -0.12f, 0.01f}, {0.26f, 0.26f, 0.26f}));
        Rig::Bone(hips, s + "UpperArm")
            .Child(Node::Piece("Shoulder", "cube", dark, {side * 0.04f, 0.02f, 0}, {0.26f, 0.2f, 0.28f}));
    }
    Node model("Model");
    // Leaving out the animator drops only that component; the ImpostorSource below is still added.
    if (options.animator) {
        model.Component(Animator("animations/enemy.set.json"));
    }
    // The horde is many alike bodies: far ones are drawn from one shared set of pictures,
    // taken in a few poses of the chase so a far crowd still runs.
    // Nearer, the same crowd is drawn from each bone's parts joined into one mesh.
    Node body("Model");
    // A copy, since the hips are still needed for the real model. ReducedDetail looks for "Hips"
    // directly under the root it is given, and it reads the pieces as they are now, so any piece
    // must be hung before this point.
    body.Child(hips);
    ReducedDetail reduced(body, "enemy");
    // The entries pair each bone's path with its joined mesh and materials. The pixel size comes
    // from the constant the reduced meshes were tessellated for, which keeps the switch and the
    // meshes in step.
    model.Component({{"type", "ImpostorSource"},
                     {"key", "Enemy"},
                     {"cycleState", "Run"},
                     {"reduced", reduced.Entries()},
                     {"reducedPixels", ReducedDetail::Pixels}});
    model.Child(std::move(hips));
    return model;
}

} // namespace CharacterBaker
