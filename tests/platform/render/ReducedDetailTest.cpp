// A character's reduced detail: the tier each character is drawn at, the joined meshes
// the bakers write, and what bad entries cost (a clear error, the full parts instead).
#include "platform/animation/AnimationTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Cloner.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterDetail.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include "NullRenderScene.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using namespace Platform;

namespace {

// Each row is one character's situation for one frame, passed straight to CharacterDetail::Choose
// with no scene or renderer. Spent budget makes distance decide: at 30 m, past the 15 m limit, a
// 200 px character becomes a picture, while at 10 m it falls back to reduced parts, or to full
// ones if it has none. With room left, only size and the previous tier count.
TEST(CharacterDetailTest, TierFollowsSizeBudgetAndDistanceWithABandAtTheThreshold) {
    using T = CharacterTier;
    struct Case {
        const char* what;
        float distance, pixels;
        bool hasReduced, budgetLeft;
        // The previous tier picks which edge of the band applies. At 95 px a full character stays
        // full because it has not dropped below 90, and at 105 px a reduced one stays reduced
        // because it has not passed 110. A picture at 105 px is treated like a reduced one.
        T previous, expected;
    };
    // Pictures from 15 m; reduced parts below 100 px, the band 90 to 110 px.
    const Case cases[] = {
        {"large with room", 20, 200, true, true, T::Full, T::Full},
        {"small with room", 40, 50, true, true, T::Full, T::Reduced},
        {"far once the budget is spent", 30, 200, true, false, T::Full, T::Picture},
        {"small and far without room", 60, 20, true, false, T::Reduced, T::Picture},
        {"near without room", 10, 300, true, false, T::Full, T::Reduced},
        {"near without room or reduced parts", 10, 300, false, false, T::Full, T::Full},
        {"small without reduced parts", 40, 50, false, true, T::Full, T::Full},
        {"far without room or reduced parts", 30, 50, false, false, T::Full, T::Picture},
        {"just under the threshold stays full", 25, 95, true, true, T::Full, T::Full},
        {"under the band turns reduced", 25, 89, true, true, T::Full, T::Reduced},
        {"just over the threshold stays reduced", 25, 105, true, true, T::Reduced, T::Reduced},
        {"over the band turns full", 25, 111, true, true, T::Reduced, T::Full},
        {"a picture coming near enters as reduced below the band", 20, 105, true, true, T::Picture,
         T::Reduced},
    };
    for (const Case& c : cases) {
        // A fresh situation for each row, so no field carries over from the row before.
        CharacterDetail::Situation s;
        s.distance = c.distance;
        s.pixels = c.pixels;
        s.minDistance = 15;
        s.reducedPixels = 100;
        s.hasReduced = c.hasReduced;
        s.budgetLeft = c.budgetLeft;
        s.previous = c.previous;
        EXPECT_EQ(CharacterDetail::Choose(s), c.expected) << c.what;
    }
}

// Joins four pieces in three slots and checks triangles, bounds and coarser levels. A hidden face
// is dropped by what covers it across slots: the slot 1 pieces lose triangles to the cube in slot
// 0.
TEST(MeshFileTest, JoinsPiecesIntoSlotsAndLeavesOutWhatABoxHides) {
    auto mesh = MeshFile::Parse(nlohmann::json::parse(R"({ "pieces": [
        { "mesh": "cube" },
        { "mesh": "cube", "slot": 1, "scale": [0.5, 0.5, 0.5] },
        { "mesh": "cube", "slot": 1, "position": [0, 0, 0.5], "scale": [0.2, 0.2, 0.02] },
        { "mesh": "sphere@1", "slot": 3, "position": [2, 0, 0] } ] })"),
                                "joined");
    // This must hold before the checks below may ask for submesh 3. The highest slot named is 3,
    // so there are four submeshes, and slot 2 stays as an empty one to keep slot numbers and
    // material positions in step.
    ASSERT_EQ(mesh->SubmeshCount(), 4) << "every slot up to the highest, the unused one empty";
    // Six faces of two triangles. The big cube keeps the face the plate is set into, since the
    // plate covers only part of it.
    EXPECT_EQ(mesh->TriangleCount(0), 12);
    // The small cube is inside the big one; the plate set into its face shows all but its back.
    EXPECT_EQ(mesh->TriangleCount(1), 10);
    EXPECT_EQ(mesh->TriangleCount(2), 0);
    EXPECT_EQ(mesh->TriangleCount(3), Mesh::Builtin("sphere@1")->TriangleCount(0));
    // The unit cube reaches from -0.5 to 0.5, the sphere at x = 2 with radius 0.5 reaches 2.5, and
    // the plate at z = 0.5 with half its 0.02 thickness reaches 0.51. The bounds therefore take in
    // every piece after its own position and scale.
    EXPECT_NEAR(mesh->BoundsMin().x, -0.5f, 1e-4f);
    EXPECT_NEAR(mesh->BoundsMax().x, 2.5f, 1e-4f);
    EXPECT_NEAR(mesh->BoundsMax().z, 0.51f, 1e-4f);

    // Coarser levels step the round piece down, keep the slots and the size, and are
    // picked at smaller sizes on screen.
    ASSERT_EQ(mesh->CoarserLevels().size(), 2u) << "sphere@1 has two coarser levels";
    // The walk starts from the full mesh, so the first coarser level is measured against it and
    // each later one against its neighbour.
    const Mesh* previous = mesh.get();
    for (const auto& level : mesh->CoarserLevels()) {
        EXPECT_EQ(level->SubmeshCount(), 4);
        // Strictly fewer, so a level that saves nothing on the round piece fails here.
        EXPECT_LT(level->TriangleCount(3), previous->TriangleCount(3));
        EXPECT_EQ(level->TriangleCount(0), 12) << "a box has nothing to drop";
        EXPECT_NEAR(level->BoundsMax().x, 2.5f, 1e-3f);
        // Strictly falling sizes give every level a range of its own; two equal ones would leave
        // one of them with nothing to serve.
        EXPECT_LT(level->DetailPixels(), previous->DetailPixels());
        previous = level.get();
    }
    EXPECT_EQ(mesh->CoarserLevels().back()->DetailPixels(), 0) << "the last level serves any size";
    // The sphere is a fifth of the joined radius, so its level holds to five times its own size.
    EXPECT_NEAR(mesh->DetailPixels(), 24 * mesh->BoundsRadius() / Mesh::Builtin("sphere@1")->BoundsRadius(),
                1e-3f);
}

// Parse must throw a std::runtime_error whose text holds the path of the piece and field, with
// pieces counted from zero. Cases that list only a path, such as pieces/1/slot, leave the rest of
// the wording free.
TEST(MeshFileTest, BadRecipesFailNamingThePieceAndField) {
    std::string many = R"({ "pieces": [)";
    // The loop runs up to and including the limit, so the list has one piece too many: 65 for a
    // limit of 64.
    for (int i = 0; i <= MeshFile::MaxPieces; ++i) {
        many += std::string(i ? "," : "") + R"({ "mesh": "cube" })";
    }
    many += "] }";
    const std::pair<std::string, const char*> cases[] = {
        {"[]", "a mesh file is a JSON object"},
        {"{}", "pieces: expected a list of at least one piece"},
        {R"({ "pieces": [] })", "pieces: expected a list of at least one piece"},
        {R"({ "pieces": [ 3 ] })", "pieces/0: expected an object"},
        {R"({ "pieces": [ { "mesh": "blob" } ] })", "pieces/0/mesh: expected the name of a built-in mesh"},
        {R"({ "pieces": [ { "scale": [1, 1, 1] } ] })", "pieces/0/mesh"},
        {R"({ "pieces": [ { "mesh": "cube" }, { "mesh": "cube", "slot": -1 } ] })", "pieces/1/slot"},
        {R"({ "pieces": [ { "mesh": "cube", "slot": 16 } ] })", "pieces/0/slot"},
        {R"({ "pieces": [ { "mesh": "cube", "slot": 1.5 } ] })", "pieces/0/slot"},
        {R"({ "pieces": [ { "mesh": "cube", "position": [1, 2] } ] })",
         "pieces/0/position: expected 3 numbers"},
        {R"({ "pieces": [ { "mesh": "cube", "rotation": [1, "x", 2] } ] })", "pieces/0/rotation"},
        {R"({ "pieces": [ { "mesh": "cube", "scale": [1, 0, 1] } ] })", "pieces/0/scale"},
        {R"({ "pieces": [ { "mesh": "cube", "colour": 1 } ] })", "pieces/0: unknown field 'colour'"},
        {many, "more than 64 pieces"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            // The JSON itself has to be well formed. A syntax error throws nlohmann's own
            // exception type, which is not a std::runtime_error and so would escape the handler
            // below.
            MeshFile::Parse(nlohmann::json::parse(text), "bad");
            // Reached only when Parse returns, which would otherwise let a bad recipe pass
            // unnoticed.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::runtime_error& e) {
            // The text is cut to 80 characters for the message because the recipe with too many
            // pieces runs to over a thousand.
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos)
                << text.substr(0, 80) << " -> " << e.what();
        }
    }
}

// Characters of a capsule body and a sphere head, with the two joined into one mesh as
// their reduced part, on the null backend.
class ReducedRenderTest : public ::testing::Test, public NullRenderScene {
protected:
    // Runs once before the first test of the suite; the prefab tests name component types such as
    // ImpostorSource in JSON and need them registered before they load.
    static void SetUpTestSuite() {
        ContentTypes::Register();
        AnimationTypes::Register();
        RenderTypes::Register();
    }
    void SetUp() override {
        // Cache and roots are emptied first, so a mesh or material loaded by an earlier test
        // cannot stand in for one under this test's data root.
        AssetLibrary::ClearCache();
        AssetLibrary::ClearRoots();
        AssetLibrary::AddRoot(PATCHWORK_TEST_DATA_DIR "/data");
        // Sets the 540 by 960 screen and the camera at z = -10, which the distances and pixel
        // sizes in the tests below are worked out from.
        StartRendering();
    }
    void TearDown() override {
        // The scene goes first, while the prefabs and assets its objects use are still there.
        host.Clear();
        PrefabLibrary::Clear();
        AssetLibrary::ClearCache();
        AssetLibrary::ClearRoots();
    }

    // Builds the character in code: a root with the ImpostorSource, and a capsule and a sphere as
    // children, each its own mesh renderer. The component belongs to its scene object, so a test
    // removes a character by destroying that object, or leaves it to TearDown.
    ImpostorSource* Character(glm::vec3 at, float minDistance, bool reduced) {
        auto* root = SceneObject::Create("Enemy");
        root->GetTransform()->SetPosition(at);
        auto* source = root->AddComponent<ImpostorSource>();
        source->SetMinDistance(minDistance);
        for (auto [mesh, y] : {std::pair{"capsule", 1.0f}, std::pair{"sphere", 2.2f}}) {
            auto* part = SceneObject::Create(mesh, root->GetTransform());
            part->GetTransform()->SetLocalPosition({0, y, 0});
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::Builtin(mesh));
            r->SetSharedMaterial(red);
        }
        // The root itself serves as the bone. Two materials are given because the joined mesh has
        // two submeshes, and an entry whose counts differ is turned down, as the FewMaterials case
        // below shows.
        if (reduced) {
            source->SetReduced({{Ref<Transform>(root->GetTransform()),
                                 AssetLibrary::Load<Mesh>("meshes/body_and_head.mesh.json"),
                                 {red, red}}});
        }
        return source;
    }
};

// First checks which tier the renderer picks from the frame's counts, then compares triangles at
// several distances. A budget of 0 stands for no room, and the default budget leaves room for one
// character.
TEST_F(ReducedRenderTest, NearOrSmallCharactersDrawTheirJoinedMeshAndSendNoMoreThanTheirParts) {
    struct Case {
        const char* what;
        float distance, minDistance, reducedPixels;
        int budget;
        // Full parts and the joined mesh both give two instances, one per part or one per submesh,
        // so only the reduced count tells them apart. A picture adds no instances.
        int reduced, impostors, instances; // a submesh of a joined mesh is an instance of its own
    };
    // One character straight ahead of the camera; at 10 m it is about 350 px across.
    const Case cases[] = {
        {"large with room: its parts", 10, 15, 96, Renderer::DefaultTriangleBudget, 0, 0, 2},
        {"large, near, no room: the joined mesh", 10, 15, 96, 0, 1, 0, 2},
        {"small with room: the joined mesh", 10, 15, 1000, Renderer::DefaultTriangleBudget, 1, 0, 2},
        {"far without room: a picture", 40, 15, 96, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The camera stands at z = -10, so a distance of 40 m puts the character at z = 30.
        ImpostorSource* full = Character({0, 0, c.distance - 10}, c.minDistance, true);
        // At about 350 px the character is well above a threshold of 96 and well below one of
        // 1000, far enough from either for the band not to matter.
        full->SetReducedPixels(c.reducedPixels);
        renderer->SetTriangleBudget(c.budget);
        RenderStats s = Frame();
        EXPECT_EQ(s.reduced, c.reduced) << c.what;
        EXPECT_EQ(s.impostors, c.impostors) << c.what;
        EXPECT_EQ(s.instances, c.instances) << c.what;
        // Each case needs a new character: a kept one would bring its previous tier along, and two
        // at once would both be counted.
        SceneObject::DestroyImmediate(full->GetSceneObject());
    }

    // At any distance the joined mesh sends no more than the parts it stands for.
    renderer->SetTriangleBudget(Renderer::DefaultTriangleBudget);
    // The parts are measured alone and destroyed before the joined mesh is measured, so both
    // totals come from the same spot and the same budget.
    for (float distance : {10.0f, 30.0f, 80.0f, 200.0f, 600.0f}) {
        ImpostorSource* plain = Character({0, 0, distance - 10}, 0, false);
        int parts = Frame().triangles;
        SceneObject::DestroyImmediate(plain->GetSceneObject());
        ImpostorSource* joined = Character({0, 0, distance - 10}, 0, true);
        // No character is this large on screen, so the joined mesh is used even at 10 m, where the
        // default budget would allow full parts.
        joined->SetReducedPixels(1e9f);
        RenderStats s = Frame();
        EXPECT_EQ(s.reduced, 1);
        EXPECT_LE(s.triangles, parts) << distance << " m";
        // Without this, a frame that drew nothing would pass the comparison above.
        EXPECT_GT(s.triangles, 0) << distance << " m";
        SceneObject::DestroyImmediate(joined->GetSceneObject());
    }
}

// The character and camera stay still while the threshold moves around the character's size, which
// has the same effect as walking back and forth but with exact ratios.
TEST_F(ReducedRenderTest, ACharacterAtTheThresholdSizeDoesNotFlickerBetweenTiers) {
    ImpostorSource* source = Character({0, 0, 0}, 0, true);
    // One frame with the character at full detail gives the band a previous tier to hold on to.
    Frame();
    // Diameter times focal length in pixels, divided by the 10 m between camera and character; 960
    // is the screen height set by StartRendering.
    float pixels = 2 * source->WorldRadius() * LevelOfDetail::FocalPixels(camera->FieldOfView(), 960) / 10;
    // Sizes around the threshold, as a character walking back and forth across it shows.
    source->SetReducedPixels(pixels * 1.05f);
    // The size is now 1 / 1.05, about 0.95 of the threshold: under it, but not below the 0.9 edge.
    // Several frames are run because flicker would show as a change from one to the next.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame().reduced, 0) << "within the band a full character stays full";
    }
    // 1 / 1.2 is about 0.83, below the lower edge, so the change comes in the very next frame.
    source->SetReducedPixels(pixels * 1.2f);
    EXPECT_EQ(Frame().reduced, 1);
    // 1 / 0.95 is about 1.05, over the threshold but short of the 1.1 edge.
    source->SetReducedPixels(pixels * 0.95f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame().reduced, 1) << "and a reduced one stays reduced";
    }
    // 1 / 0.8 is 1.25, past the upper edge, so the character returns to full parts.
    source->SetReducedPixels(pixels * 0.8f);
    EXPECT_EQ(Frame().reduced, 0);
}

// Each case loads a prefab from text, clones it, draws one frame and searches the logged errors. A
// mesh that cannot be loaded is reported twice, by the loader with the cause and by the character
// with the part's index.
TEST_F(ReducedRenderTest, ABadEntryIsReportedAndTheCharacterKeepsItsFullParts) {
    struct Case {
        const char* key;
        const char* entry;
        const char* loadError;      // from the content loader, or null
        const char* characterError; // from the character
    };
    const Case cases[] = {
        {"NoBone",
         R"({ "bone": "@Nope", "mesh": "meshes/body_and_head.mesh.json", "materials": [RED, RED] })",
         "reference '@Nope' names no object", "reduced part 0 names no bone"},
        {"NoFile", R"({ "bone": "@", "mesh": "meshes/missing.mesh.json", "materials": [RED, RED] })",
         "meshes/missing.mesh.json", "reduced part 0 has no mesh"},
        {"BadPiece", R"({ "bone": "@", "mesh": "meshes/bad_piece.mesh.json", "materials": [RED] })",
         "pieces/0/mesh: expected the name of a built-in mesh", "reduced part 0 has no mesh"},
        {"BuiltinName", R"({ "bone": "@", "mesh": "blob", "materials": [RED] })", "'blob' is not a mesh",
         "reduced part 0 has no mesh"},
        {"FewMaterials", R"({ "bone": "@", "mesh": "meshes/body_and_head.mesh.json", "materials": [RED] })",
         nullptr, "reduced part 0 has 1 materials for 2 submeshes"},
        {"Sound", R"({ "bone": "@", "mesh": "meshes/body_and_head.mesh.json", "materials": [RED, RED] })",
         nullptr, nullptr},
    };
    // With no budget, a character nearer than its minimum distance asks for its reduced parts. The
    // clone stands 20 m from the camera against a minimum of 100, so a reduced count of 0 below
    // means the entry was turned down, not that full detail was preferred.
    renderer->SetTriangleBudget(0);
    for (const Case& c : cases) {
        std::string entry = c.entry;
        // Each RED becomes a quoted material path. The loop ends because the path holds only a
        // lower-case red.
        for (size_t at; (at = entry.find("RED")) != std::string::npos;) {
            entry.replace(at, 3, "\"materials/red.json\"");
        }
        std::string text = std::string(R"({ "components": [ { "type": "ImpostorSource", "key": ")") + c.key +
                           R"(", "minDistance": 100, "reduced": [ )" + entry + R"( ] } ],
            "children": [ { "name": "Body", "position": [0, 1, 0], "components": [
                              { "type": "MeshRenderer", "mesh": "capsule", "materials": ["materials/red.json"] } ] },
                          { "name": "Head", "position": [0, 2.2, 0], "components": [
                              { "type": "MeshRenderer", "mesh": "sphere", "materials": ["materials/red.json"] } ] } ] })";
        // Opened before the prefab loads and kept through the frame, so it catches errors from
        // both stages; a new one per case keeps earlier errors out.
        LogCapture log;
        // The key is part of the path, so every case loads under a name of its own.
        SceneObject* prefab =
            PrefabLibrary::LoadFromText(std::string("prefabs/") + c.key + ".prefab.json", text);
        ASSERT_NE(prefab, nullptr) << c.key << ": a bad entry loses nothing else";
        // glm::quat takes w first, so this is no rotation.
        SceneObject* character = Cloner::Instantiate(*prefab, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
        RenderStats s = Frame();
        std::string errors;
        for (const std::string& e : log.Messages(LogLevel::Error)) {
            errors += e + "\n";
        }
        for (const char* expected : {c.loadError, c.characterError}) {
            if (expected != nullptr) {
                EXPECT_NE(errors.find(expected), std::string::npos) << c.key << " logged:\n" << errors;
            }
        }
        // The sound entry must log nothing at all and be drawn reduced, which shows that the setup
        // does lead to reduced parts when the entry is good.
        if (c.characterError == nullptr) {
            EXPECT_EQ(errors, "") << c.key;
            EXPECT_EQ(s.reduced, 1) << c.key;
            EXPECT_EQ(character->GetComponent<ImpostorSource>()->Reduced()[0].bone.Get(),
                      character->GetTransform())
                << "a clone's reduced part follows the clone's bone, not the template's";
        } else {
            EXPECT_EQ(s.reduced, 0) << c.key;
            EXPECT_EQ(s.instances, 2) << c.key << ": drawn from its own parts";
        }
        // Only the clone is destroyed here; the templates stay until TearDown clears the library.
        SceneObject::DestroyImmediate(character);
    }
}

// The enemy as the character baker writes it: a joined mesh per bone that carries parts.
TEST_F(ReducedRenderTest, TheBakedEnemyJoinsEveryBonesPartsIntoFewerTrianglesOfTheSameSize) {
    // Replaces the test data root from SetUp, so the model and its joined meshes come from the
    // real and the generated assets.
    AssetLibrary::ClearRoots();
    AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR);
    AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    LogCapture log;
    // The loaded template is examined directly; nothing is cloned or drawn.
    SceneObject* model = PrefabLibrary::Load("prefabs/enemy_model.prefab.json");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* source = model->GetComponent<ImpostorSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(source->Reduced().empty());

    // Bones that carry parts directly, with the materials and full triangles of those parts.
    struct Parts {
        // A set, because parts that share a material are joined into one submesh and should count
        // once.
        std::set<const Material*> materials;
        int triangles = 0;
        // The bounds start inside out, so the first vertex sets both ends.
        glm::vec3 low{1e9f}, high{-1e9f};
    };
    std::map<const Transform*, Parts> bones;
    const auto renderers = model->GetComponentsInChildren<MeshRenderer>(true);
    for (MeshRenderer* r : renderers) {
        const Transform* bone = r->GetTransform()->Parent();
        Parts& p = bones[bone];
        p.materials.insert(r->SharedMaterial().get());
        p.triangles += r->GetMesh()->TriangleCount(0);
        // Takes a vertex from the part's space through the world into the bone's space, where the
        // joined mesh is defined. The bounds can then be compared whatever pose the bones are in.
        glm::mat4 toBone = glm::inverse(bone->LocalToWorldMatrix()) * r->GetTransform()->LocalToWorldMatrix();
        // Goes through the vertices instead of the corners of the part's box, since the box of a
        // rotated part would come out larger than the part.
        for (const MeshVertex& v : r->GetMesh()->Vertices()) {
            glm::vec3 p3(toBone * glm::vec4(v.position, 1));
            p.low = glm::min(p.low, p3);
            p.high = glm::max(p.high, p3);
        }
    }
    int fullTriangles = 0, reducedTriangles = 0;
    std::set<const Transform*> reducedBones;
    for (const ReducedPart& part : source->Reduced()) {
        const Transform* bone = part.bone.Get();
        ASSERT_NE(bone, nullptr);
        // Has to come before the lookup by bone below: operator[] would add an empty entry for an
        // unknown bone and so change the size compared at the end.
        ASSERT_TRUE(bones.count(bone)) << bone->GetSceneObject()->Name() << " carries no parts";
        // A bone listed twice would also count its triangles twice in both totals.
        EXPECT_TRUE(reducedBones.insert(bone).second) << bone->GetSceneObject()->Name() << " listed twice";
        const Parts& p = bones[bone];
        const std::string name = bone->GetSceneObject()->Name();
        std::set<const Material*> materials;
        for (const auto& m : part.materials) {
            materials.insert(m.get());
        }
        EXPECT_EQ(materials, p.materials) << name;
        EXPECT_EQ(part.mesh->SubmeshCount(), static_cast<int>(part.materials.size())) << name;
        int triangles = 0;
        for (int i = 0; i < part.mesh->SubmeshCount(); ++i) {
            triangles += part.mesh->TriangleCount(i);
        }
        // Equal is allowed for a single bone, since one that carries only a box may have nothing
        // to save; the total over all bones must be strictly smaller.
        EXPECT_LE(triangles, p.triangles) << name;
        fullTriangles += p.triangles;
        reducedTriangles += triangles;
        // Coarser round parts are a little narrower than round ones: a centimetre or two.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(part.mesh->BoundsMin()[axis], p.low[axis], 0.02f) << name << " axis " << axis;
            EXPECT_NEAR(part.mesh->BoundsMax()[axis], p.high[axis], 0.02f) << name << " axis " << axis;
        }
    }
    // Every reduced bone was found among the bones with parts and none came twice, so equal sizes
    // mean the two sets are the same.
    EXPECT_EQ(reducedBones.size(), bones.size()) << "every bone with parts has its joined mesh";
    EXPECT_LT(reducedTriangles, fullTriangles);
    EXPECT_LT(source->Reduced().size(), renderers.size()) << "fewer meshes to draw than parts";
}

} // namespace
