#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/ReadContext.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include "NullRenderScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// Which tessellation a part gets for its size on screen.
TEST(LevelOfDetailTest, LevelFollowsProjectedSizeAndSubPixelPartsAreSkipped) {
    struct Case {
        const char* mesh;
        float fieldOfView;
        int viewportHeight;
        float distance;
        const char* expected; // null: skipped
    };
    // A unit-diameter sphere under a 60 degree field of view on 960 rows is about
    // 831 pixels across at 1 metre.
    const Case cases[] = {
        {"sphere", 60, 960, 5, "sphere"},       // 166 px: a close-up keeps the full mesh
        {"sphere", 60, 960, 20, "sphere@1"},    // 42 px
        {"sphere", 60, 960, 60, "sphere@2"},    // 14 px
        {"sphere", 60, 960, 200, "sphere@3"},   // 4 px
        {"sphere", 60, 960, 1000, nullptr},     // 0.8 px: not sent at all
        {"sphere", 20, 960, 200, "sphere@2"},   // a narrow view magnifies: 14 px
        {"sphere", 60, 240, 20, "sphere@2"},    // a small target shrinks: 10 px
        {"sphere", 60, 960, 0.3f, "sphere"},    // the camera inside the part
        {"capsule", 60, 960, 60, "capsule@2"},  // every round shape has the ladder
        {"torus", 60, 960, 200, "torus@3"},     //
        {"cube", 60, 960, 200, "cube"},         // one level only, still skipped when tiny
        {"cube", 60, 960, 1000, nullptr},       //
        {"sphere@2", 60, 960, 5, "sphere@2"},   // a coarse start never gets finer
        {"sphere@2", 60, 960, 200, "sphere@3"}, //
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::Builtin(c.mesh);
        ASSERT_NE(mesh, nullptr) << c.mesh;
        float pixels = LevelOfDetail::ProjectedPixels(
            0.5f, c.distance, LevelOfDetail::FocalPixels(c.fieldOfView, c.viewportHeight));
        const Mesh* chosen = LevelOfDetail::Choose(*mesh, pixels);
        std::string label = std::string(c.mesh) + " at " + std::to_string(c.distance) + " m, " +
                            std::to_string(pixels) + " px";
        if (c.expected == nullptr) {
            EXPECT_EQ(chosen, nullptr) << label;
        } else {
            ASSERT_NE(chosen, nullptr) << label;
            EXPECT_EQ(chosen->Name(), c.expected) << label;
            EXPECT_EQ(chosen, Mesh::Builtin(c.expected).get()) << label << ": levels are the shared meshes";
        }
    }
}

TEST(LevelOfDetailTest, CoarserLevelsHaveFewerTrianglesAndKeepTheShapesSize) {
    for (const char* shape : {"sphere", "capsule", "cylinder", "cone", "torus"}) {
        auto full = Mesh::Builtin(shape);
        ASSERT_EQ(full->CoarserLevels().size(), 3u) << shape;
        int previous = full->TriangleCount(0);
        for (const auto& level : full->CoarserLevels()) {
            EXPECT_LT(level->TriangleCount(0), previous) << level->Name();
            EXPECT_GT(level->TriangleCount(0), 0) << level->Name();
            EXPECT_NEAR(level->BoundsMax().y, full->BoundsMax().y, 1e-4f)
                << level->Name() << " keeps its height";
            previous = level->TriangleCount(0);
        }
    }
}

// Mesh names need neither references nor other assets.
class NoReferences : public ReadContext {
public:
    void DeferReference(const std::string&, std::function<bool(SceneObject*)>) override {}
    std::shared_ptr<Asset> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
};

TEST(LevelOfDetailTest, ContentNamesLevelsAndGetsClearErrorsForBadOnes) {
    std::shared_ptr<Mesh> mesh;
    NoReferences context;
    FieldTraits<std::shared_ptr<Mesh>>::Read(mesh, nlohmann::json("cylinder@1"), context);
    ASSERT_NE(mesh, nullptr);
    nlohmann::json written;
    FieldTraits<std::shared_ptr<Mesh>>::Write(mesh, WriteContext{}, written);
    EXPECT_EQ(written, "cylinder@1") << "a level written out reads back as the same mesh";
    for (const char* bad : {"sphere@4", "sphere@x", "sphere@", "cube@1", "blob@1"}) {
        EXPECT_EQ(Mesh::Builtin(bad), nullptr) << bad;
        EXPECT_THROW(FieldTraits<std::shared_ptr<Mesh>>::Read(mesh, nlohmann::json(bad), context), FieldError)
            << bad;
    }
}

// The renderer on the null backend: levels, budgets and pictures without a GPU.
class DetailRenderTest : public ::testing::Test, public NullRenderScene {
protected:
    void SetUp() override { StartRendering(); }

    MeshRenderer* Add(const char* mesh, glm::vec3 at, Transform* parent = nullptr) {
        auto* o = SceneObject::Create(mesh, parent);
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterial(red);
        return r;
    }
    // A root marked as a character with a body and a head: 384 + 352 triangles up close.
    ImpostorSource* Character(glm::vec3 at, float minDistance = 0) {
        auto* root = SceneObject::Create("Enemy");
        root->GetTransform()->SetPosition(at);
        auto* source = root->AddComponent<ImpostorSource>();
        source->SetMinDistance(minDistance);
        Add("capsule", at + glm::vec3(0, 1, 0), root->GetTransform());
        Add("sphere", at + glm::vec3(0, 2.2f, 0), root->GetTransform());
        return source;
    }
};

TEST_F(DetailRenderTest, FarPartsSendTheirCoarserLevelAndTinyOnesNothing) {
    Add("sphere", {0, 0, -5});  // 5 m away: full
    Add("sphere", {0, 0, 190}); // 200 m away: the coarsest
    Add("sphere", {2, 0, 190});
    Add("sphere", {0, 0, 990}); // a kilometre: under a pixel
    RenderStats s = Frame();
    int full = Mesh::Builtin("sphere")->TriangleCount(0),
        coarse = Mesh::Builtin("sphere@3")->TriangleCount(0);
    EXPECT_EQ(s.triangles, full + 2 * coarse);
    EXPECT_EQ(s.drawCalls, 2) << "one batch per level and material";
    EXPECT_EQ(s.instances, 3);
    EXPECT_EQ(s.skippedParts, 1);
}

TEST_F(DetailRenderTest, FarthestCharactersBecomePicturesOnceTheBudgetIsSpent) {
    struct Case {
        int budget;
        float minDistance;
        int impostors;
    };
    // Five characters at 10, 20, ... 50 m; each costs a few hundred triangles near by.
    const Case cases[] = {
        {Renderer::DefaultTriangleBudget, 0, 0}, // room for all
        {0, 0, 5},                               // no room: all pictures
        {1, 0, 4},                               // the nearest goes over the budget, the rest wait
        {0, 35, 2},                              // the near ones stay meshes whatever the budget
    };
    for (const Case& c : cases) {
        std::vector<ImpostorSource*> sources;
        for (int i = 0; i < 5; ++i) {
            sources.push_back(Character({0, 0, static_cast<float>(i) * 10}, c.minDistance));
        }
        renderer->SetTriangleBudget(c.budget);
        RenderStats s = Frame();
        EXPECT_EQ(s.impostors, c.impostors) << "budget " << c.budget << ", min distance " << c.minDistance;
        EXPECT_EQ(s.instances, 2 * (5 - c.impostors)) << "budget " << c.budget;
        for (ImpostorSource* source : sources) {
            SceneObject::DestroyImmediate(source->GetSceneObject());
        }
    }
}

TEST_F(DetailRenderTest, PicturesAreOneDrawPerLookAndCountTwoTrianglesEach) {
    renderer->SetTriangleBudget(0);
    for (int i = 0; i < 20; ++i) {
        Character({static_cast<float>(i % 5) * 2 - 4, 0, 30 + static_cast<float>(i / 5) * 3});
    }
    auto* other = Character({0, 0, 50});
    other->SetKey("Boss");
    Frame(); // takes the pictures
    RenderStats s = Frame();
    EXPECT_EQ(s.impostors, 21);
    EXPECT_EQ(s.drawCalls, 2) << "one instanced draw per look, once the pictures are taken";
    EXPECT_EQ(s.triangles, 2 * 21);
}

TEST_F(DetailRenderTest, ManyLooksStayMeshesPastTheAtlasLimitWithOneWarning) {
    renderer->SetTriangleBudget(0);
    // A key per character, as unique names would give: 70 looks, 64 atlases at most.
    for (int i = 0; i < 70; ++i) {
        Character({static_cast<float>(i % 10) - 5, 0, 30 + static_cast<float>(i / 10)})
            ->SetKey("Enemy" + std::to_string(i));
    }
    LogCapture log;
    Frame();
    RenderStats s = Frame();
    EXPECT_EQ(s.impostors, 64);
    EXPECT_EQ(s.instances, 2 * 6) << "the rest still drawn, as meshes";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(DetailRenderTest, APartFarFromItsCharacterIsStillDrawnWhenOnlyItIsInView) {
    auto* source = Character({0, 0, 20});
    Frame(); // measures the character where it stands
    auto* limb = source->Parts()[1];
    source->GetTransform()->SetPosition({0, 0, -100}); // behind the camera, the limb with it
    limb->GetTransform()->SetPosition({0, 0, 10});     // flung back into view
    RenderStats s = Frame();
    EXPECT_EQ(s.instances, 1);
    EXPECT_EQ(s.impostors, 0);
}

TEST_F(DetailRenderTest, PartsJoinTheirCharacterInEitherOrderAndLeaveCleanly) {
    renderer->SetTriangleBudget(0);
    // Parts first, then the mark on their root.
    auto* root = SceneObject::Create("Late");
    root->GetTransform()->SetPosition({0, 0, 20});
    auto* body = Add("capsule", {0, 1, 20}, root->GetTransform());
    auto* head = Add("sphere", {0, 2, 20}, root->GetTransform());
    auto* source = root->AddComponent<ImpostorSource>();
    source->SetMinDistance(0);
    EXPECT_EQ(source->Parts().size(), 2u);
    EXPECT_EQ(body->Group(), source);
    EXPECT_EQ(Frame().impostors, 1);

    // A part destroyed while grouped leaves no dangling entry behind.
    SceneObject::DestroyImmediate(head->GetSceneObject());
    EXPECT_EQ(source->Parts().size(), 1u);
    EXPECT_EQ(Frame().impostors, 1);

    // Unmarked, the parts draw on their own again.
    source->SetEnabled(false);
    EXPECT_EQ(body->Group(), nullptr);
    RenderStats s = Frame();
    EXPECT_EQ(s.impostors, 0);
    EXPECT_EQ(s.instances, 1);
    source->SetEnabled(true);
    EXPECT_EQ(body->Group(), source);

    // A nested mark takes the parts below it.
    auto* inner = SceneObject::Create("Rider", root->GetTransform());
    auto* innerPart = Add("cube", {0, 3, 20}, inner->GetTransform());
    EXPECT_EQ(innerPart->Group(), source);
    auto* innerSource = inner->AddComponent<ImpostorSource>();
    EXPECT_EQ(innerPart->Group(), innerSource);
    EXPECT_EQ(source->Parts().size(), 1u);

    // Moved out from under its character, a part draws on its own; moved back, it rejoins.
    body->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(body->Group(), nullptr);
    EXPECT_EQ(source->Parts().size(), 0u);
    body->GetTransform()->SetParent(root->GetTransform());
    EXPECT_EQ(body->Group(), source);

    // The mark destroyed before its parts.
    SceneObject::DestroyImmediate(source);
    EXPECT_EQ(body->Group(), nullptr);
    EXPECT_EQ(Frame().instances, 1) << "the body alone; the rider is a picture";
}

} // namespace
