/*
 * Counts what the renderer would draw, by running frames on a backend without a GPU and comparing
 * draw calls, instances, particles and cameras. SetUp places a camera and attaches a renderer to
 * the host; Add puts meshes in view, and Frame advances the host and returns the figures of the
 * frame just rendered. Two tests also read clear colours back from a target texture, which works
 * although nothing is really drawn.
 */
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The renderer's sorting and batching, on the null backend: same scene, no GPU.
class BatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        auto* cam = SceneObject::Create("Camera");
        cam->GetTransform()->SetPosition({0, 10, -10});
        // From (0, 10, -10) towards the origin, so objects near the origin are in view and a
        // larger z is farther away.
        cam->GetTransform()->LookAt(glm::vec3(0));
        camera = cam->AddComponent<Camera>();
        renderer = std::make_unique<Renderer>(host, std::make_unique<NullRenderBackend>());
    }
    // Debug shapes are static, so shapes left by a test that never rendered them would otherwise
    // show up in the next test's counts.
    void TearDown() override { DebugDraw::Clear(); }

    // Objects batch when they are given the same material pointer, so tests pass the fixture's
    // materials instead of creating one per object.
    MeshRenderer* Add(const char* mesh, std::shared_ptr<Material> m, glm::vec3 at) {
        auto* o = SceneObject::Create(mesh);
        o->GetTransform()->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterials({std::move(m)});
        return r;
    }
    RenderStats Frame() {
        host.Frame(1.0 / 60);
        return renderer->FrameStats();
    }

    SceneHost host;
    Camera* camera = nullptr;
    // Built on host and declared after it, so it is destroyed while the host still exists.
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Material> red = std::make_shared<Material>(Color::Red());
    std::shared_ptr<Material> blue = std::make_shared<Material>(Color::Blue());
    std::shared_ptr<Material> glass =
        std::make_shared<Material>(Color(1, 1, 1, 0.5f), RenderMode::Transparent);
};

TEST_F(BatchingTest, SameMeshAndMaterialIsOneDrawWhateverTheCount) {
    for (int i = 0; i < 300; ++i) {
        // Fifteen rows of twenty, 0.2 apart: x runs from -2 to 1.8 and z from 0 to 2.8, small
        // enough for the camera to see the lot.
        Add("cube", red, {static_cast<float>(i % 20) * 0.2f - 2, 0, static_cast<float>(i / 20) * 0.2f});
    }
    RenderStats s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 300);
    Add("cube", blue, {0, 0, 0});
    Add("sphere", red, {1, 0, 0});
    s = Frame();
    // One batch of 300 red cubes, one blue cube and one red sphere.
    EXPECT_EQ(s.drawCalls, 3) << "a new material or a new mesh is a new batch";
}

TEST_F(BatchingTest, OnlyWhatTheCameraCanSeeIsDrawn) {
    Add("cube", red, {0, 0, 0});
    // The camera sits at z = -10 and looks towards positive z, so this cube is behind it.
    auto* behind = Add("cube", red, {0, 10, -30});
    auto* hidden = Add("cube", red, {1, 0, 0});
    hidden->GetSceneObject()->SetActive(false);
    auto* disabled = Add("cube", red, {-1, 0, 0});
    disabled->SetEnabled(false);
    auto* otherLayer = Add("cube", red, {0, 0, 1});
    otherLayer->GetSceneObject()->SetLayer(5);
    // Clears bit 5, which hides the cube on that layer. Of the five cubes just the first is left:
    // the others are behind, inactive, disabled or masked out.
    camera->SetCullingMask(~(1 << 5));
    EXPECT_EQ(Frame().instances, 1);
    behind->GetTransform()->SetPosition({0, 0, 2});
    EXPECT_EQ(Frame().instances, 2) << "a moved object is seen at its new place";
}

TEST_F(BatchingTest, SlotsDrawOnlySubmeshesTheMeshHas) {
    auto* r = Add("cube", red, {0, 0, 0});
    r->SetSharedMaterials({glass, glass, glass});
    RenderStats s = Frame();
    EXPECT_EQ(s.instances, 1) << "one submesh, one draw, however many slots";
    r->SetSharedMaterials({});
    EXPECT_EQ(Frame().instances, 1) << "no material still draws (in the missing-material colour)";
}

// See-through objects must be blended in depth order, so a batch may join neighbours in that order
// but may not reach across another material.
TEST_F(BatchingTest, SeeThroughNeighboursMergeOnlyWhenAdjacentInDepthOrder) {
    Add("sphere", glass, {0, 0, 0});
    Add("sphere", glass, {0, 0, 1});
    EXPECT_EQ(Frame().drawCalls, 1);
    auto other = std::make_shared<Material>(Color(0, 1, 0, 0.5f), RenderMode::Transparent);
    // Sorted by depth the materials run glass, other, glass. Joining the two glass spheres would
    // save a draw but blend one of them on the wrong side of the middle one.
    Add("sphere", other, {0, 0, 0.5f}); // between the two: the order must be kept
    EXPECT_EQ(Frame().drawCalls, 3);
}

TEST_F(BatchingTest, ShadowsLinesParticlesAndDebugShapesAreOneDrawEach) {
    for (int i = 0; i < 50; ++i) {
        auto* o = SceneObject::Create("Enemy");
        o->GetTransform()->SetPosition({static_cast<float>(i) * 0.1f - 2.5f, 0, 0});
        o->AddComponent<BlobShadow>();
        auto* line = o->AddComponent<LineRenderer>();
        line->SetPositions({{0, 1, 0}, {1, 1, 1}});
    }
    auto* fx = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
    fx->Emit(40);
    DebugDraw::WireSphere({0, 0, 0}, 1, Color::Green());
    DebugDraw::WireBox({0, 1, 0}, {1, 2, 1}, Color(0, 1, 1, 1));
    RenderStats s = Frame();
    // One draw each for 50 shadows, 50 lines, 40 particles and the two debug shapes together. The
    // scene has no meshes to add more.
    EXPECT_EQ(s.drawCalls, 4);
    EXPECT_EQ(s.particles, 40);
    EXPECT_EQ(DebugDraw::LineCount(), 0u) << "debug shapes last one frame";
}

TEST_F(BatchingTest, NoCameraStillClearsTheScreenAndRenderTexturesReadTheirClearColour) {
    camera->GetSceneObject()->SetActive(false);
    Add("cube", red, {0, 0, 0});
    EXPECT_EQ(Frame().drawCalls, 0);

    auto target = std::make_shared<RenderTexture>(16, 32);
    camera->GetSceneObject()->SetActive(true);
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color(0, 1, 0, 1));
    // Renders straight away, outside the host's frame, into the target texture.
    camera->Render();
    auto pixels = target->ReadPixels();
    // Four bytes per pixel, red first: 16 * 32 * 4 = 2048. For green, byte 0 is 0 and byte 1 is
    // 255.
    ASSERT_EQ(pixels.size(), 16u * 32 * 4);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);

    // Texture2D reads from whichever render texture is active. That choice is static, so it is set
    // back to null straight after the copy.
    RenderTexture::SetActive(target);
    Texture2D picture(16, 32);
    EXPECT_TRUE(picture.ReadPixels(0, 0, 16, 32, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(picture.GetPixel(3, 3), Color(0, 1, 0, 1));
}

} // namespace

// A renderer that stops collecting on the null backend still owes what headless callers
// read: the cameras it served and the clear colour a target texture reports.
TEST_F(BatchingTest, WithoutCollectingOnlyCamerasAndClearColoursRemain) {
    Add("cube", red, {0, 0, 0});
    Add("sphere", glass, {0, 0, 1});
    auto target = std::make_shared<RenderTexture>(16, 32);
    auto* second = SceneObject::Create("Second")->AddComponent<Camera>();
    second->SetTargetTexture(target);
    second->SetBackgroundColor(Color::Blue());
    // Proves that the scene has something to draw, so the zeros below come from the switch and not
    // from an empty view.
    ASSERT_GT(Frame().drawCalls, 0) << "collecting is the default";

    renderer->SetCollectsWhenDrawingNothing(false);
    // The frame above already left blue in the target. Overwriting it with red means blue can come
    // back only if the next frame records the clear colour again.
    target->SetLastClearColor(Color::Red());
    RenderStats s = Frame();
    // The fixture's camera and the second one both count, even though nothing was collected for
    // either.
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_EQ(s.instances, 0);
    EXPECT_EQ(target->LastClearColor(), Color::Blue());
}
