// Far characters' pictures taken in the poses of a cycle: which pose a clip time shows,
// where each pose and angle lies in the atlas, the poses the capture draws, and the
// renderer showing each far character in its own animator's pose.
#include "platform/render/Camera.h"
#include "platform/render/ImpostorAtlas.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "tests/platform/animation/AnimationFixture.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

// Seconds the run clip takes for one swing of the thigh.
constexpr float RunLength = 0.6f;
constexpr float TwoPi = glm::two_pi<float>();

// Keeps what the renderer and the atlas send: each pass's rectangle, the model matrices
// drawn in it, and the pictures of far characters.
class RecordingBackend : public NullRenderBackend {
public:
    // One rendering pass with the matrices of all mesh instances drawn before the next pass began.
    struct Pass {
        RenderPass pass;
        std::vector<glm::mat4> models;
    };
    void BeginPass(const RenderPass& pass) override {
        NullRenderBackend::BeginPass(pass);
        // Opens a new record; the draws that follow are added to it until another pass begins.
        passes.push_back({pass, {}});
    }
    void DrawMeshInstances(const Mesh&, int, const Material&, const glm::mat4* models,
                           size_t count) override {
        if (!passes.empty()) {
            // The matrices are copied, since the caller's array need not outlive the call.
            passes.back().models.insert(passes.back().models.end(), models, models + count);
        }
    }
    void DrawImpostors(const RenderTexture&, float, const ImpostorInstance* impostors,
                       size_t count) override {
        // Pictures pile up over passes and frames alike, so a test that wants a single frame's
        // clears the list before it.
        pictures.insert(pictures.end(), impostors, impostors + count);
    }
    std::vector<Pass> passes;
    std::vector<ImpostorInstance> pictures;
};

// A rig whose run swings the left thigh from -40 to 40 degrees, with a body on the chest
// and a leg on the thigh; "Stop" sends it to a still idle.
class ImpostorCycleTest : public ::testing::Test, public AnimationFixture {
protected:
    void SetUp() override {
        // Both clips are stored before the set is read, because its states refer to them by these
        // paths. The change to Idle has duration 0, so no blend of the two poses comes between.
        PutClip("cycle/run.clip.json", Swing("Run", "LeftUpperLeg", -40, 40, RunLength, true));
        PutClip("cycle/idle.clip.json", Hold("Idle", "LeftUpperLeg", 0, 1, true));
        set = ReadSet(R"({ "name": "Runner", "parameters": [ { "name": "Stop", "type": "trigger" } ],
            "defaultState": "Run",
            "states": [ { "name": "Run", "clip": "cycle/run.clip.json" },
                        { "name": "Idle", "clip": "cycle/idle.clip.json" } ],
            "transitions": [ { "from": "Any", "to": "Idle", "duration": 0,
                               "conditions": [ { "parameter": "Stop", "op": "trigger" } ] } ] })");
        ASSERT_TRUE(set);
    }

    // Handles to one character in the scene; they are valid only until its object is destroyed.
    struct Runner {
        ImpostorSource* source;
        Animator* animator;
        MeshRenderer* leg;
    };
    // Builds a rig with its animator, hangs a small cube on each of two bones, then marks the root
    // as a source whose cycle is the named state. Parts are children of the bones, so a bone's
    // pose carries over to their world matrices. Minimum distance 0 lets the character become a
    // picture however near it is.
    Runner MakeRunner(glm::vec3 at, const std::string& cycleState = "Run") {
        SceneObject* model = MakeRig();
        model->GetTransform()->SetPosition(at);
        Animator* animator = AnimatorOn(model, set);
        auto part = [&](const char* bone, glm::vec3 offset) {
            auto* o = SceneObject::Create("Part", model->GetTransform()->Find(bone));
            o->GetTransform()->SetLocalPosition(offset);
            o->GetTransform()->SetLocalScale(glm::vec3(0.3f));
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(Mesh::Builtin("cube"));
            r->SetSharedMaterial(material);
            return r;
        };
        part("Hips/Spine/Chest", {0, 0, 0});
        // The offset from the joint matters: turning the thigh then moves the cube's centre as
        // well as tilting it, so poses can be told apart by position.
        MeshRenderer* leg = part("Hips/LeftUpperLeg", {0, -0.2f, 0});
        auto* source = model->AddComponent<ImpostorSource>();
        source->SetMinDistance(0);
        source->SetCycleState(cycleState);
        return {source, animator, leg};
    }
    // The path must exist in the rig, as the result is dereferenced unchecked.
    static Transform& Thigh(const Runner& r) {
        return *r.animator->GetTransform()->Find("Hips/LeftUpperLeg");
    }

    std::shared_ptr<AnimationSet> set;
    std::shared_ptr<Material> material = std::make_shared<Material>(Color::Red());
};

TEST(ImpostorPhaseTest, ClipTimePicksTheNearestPoseTaken) {
    struct Case {
        float normalizedTime;
        int phases;
        int expected;
    };
    // The fraction of the time is multiplied by the number of poses and rounded to the nearest:
    // 0.08 * 6 = 0.48 gives 0 and 0.09 * 6 = 0.54 gives 1. 0.95 * 6 = 5.7 rounds to 6, which wraps
    // to 0. -0.1 has the fraction 0.9, so 5.4 gives 5. Times that are not finite give 0.
    const Case cases[] = {
        {0, 6, 0},     {0.08f, 6, 0},    {0.09f, 6, 1},
        {0.5f, 6, 3},  {0.9f, 6, 5},     {0.95f, 6, 0}, // nearer the next start than the last pose
        {1.25f, 6, 2}, {37.5f, 4, 2},                   // a loop's time runs on: only its fraction counts
        {-0.1f, 6, 5},                                  // played backwards
        {0.5f, 1, 0},  {0.5f, 0, 0},                    // no cycle taken
        {NAN, 6, 0},   {INFINITY, 6, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImpostorAtlas::PhaseAt(c.normalizedTime, c.phases), c.expected)
            << c.normalizedTime << " of " << c.phases;
    }
}

TEST_F(ImpostorCycleTest, EachPoseAndAngleIsDrawnWhereItsCellReadsIt) {
    Runner r = MakeRunner({0, 0, 0});
    ImpostorAtlas atlas;
    // A cell is x, y, width and height as fractions of the texture. With a single row, pose 3 is
    // clamped to it and the cell takes the full height.
    EXPECT_EQ(atlas.Cell(0, 3), glm::vec4(0, 0, 1.0f / 8, 1)) << "before the poses are taken, one row";

    RecordingBackend backend;
    atlas.Capture(backend, *r.source, {0, 10, -20}, LightSetup{});
    ASSERT_EQ(atlas.PhaseCount(), ImpostorAtlas::Phases);
    const RenderTexture& texture = *atlas.Texture();
    EXPECT_EQ(texture.Width(), ImpostorAtlas::Angles * ImpostorAtlas::CellPixels);
    EXPECT_EQ(texture.Height(), ImpostorAtlas::Phases * ImpostorAtlas::CellPixels);
    ASSERT_EQ(backend.passes.size(), static_cast<size_t>(ImpostorAtlas::Angles * ImpostorAtlas::Phases));

    std::set<std::pair<int, int>> corners;
    for (size_t i = 0; i < backend.passes.size(); ++i) {
        const RenderPass& pass = backend.passes[i].pass;
        // Capture goes through every angle of one pose before the next pose. With 8 angles, pass
        // 10 is pose 1, angle 2.
        int phase = static_cast<int>(i) / ImpostorAtlas::Angles,
            angle = static_cast<int>(i) % ImpostorAtlas::Angles;
        // A little off the angle the picture was taken from still reads that picture.
        float yaw = TwoPi * (static_cast<float>(angle) + 0.4f) / ImpostorAtlas::Angles;
        glm::vec4 cell = atlas.Cell(yaw, phase);
        // The pass rectangle in pixels, brought to the same fractions as the cell. The two must
        // match exactly, or a character would show part of a neighbouring picture.
        glm::vec4 drawn(static_cast<float>(pass.x) / static_cast<float>(texture.Width()),
                        static_cast<float>(pass.y) / static_cast<float>(texture.Height()),
                        static_cast<float>(pass.width) / static_cast<float>(texture.Width()),
                        static_cast<float>(pass.height) / static_cast<float>(texture.Height()));
        EXPECT_EQ(pass.target, &texture);
        EXPECT_EQ(cell, drawn) << "pose " << phase << ", angle " << angle;
        corners.insert({pass.x, pass.y});
    }
    EXPECT_EQ(corners.size(), backend.passes.size()) << "no two pictures share a cell";
    // An eighth of a turn backwards is the same direction as seven eighths forwards, and pose 99
    // is past the end, so it reads the last row.
    EXPECT_EQ(atlas.Cell(-TwoPi / 8, 99), atlas.Cell(TwoPi * 7 / 8, ImpostorAtlas::Phases - 1))
        << "angles wrap, poses clamp";
}

TEST_F(ImpostorCycleTest, CaptureDrawsEachPoseOfTheCycleAndGivesThePlayedPoseBack) {
    Runner r = MakeRunner({0, 0, 0});
    Frames(10); // partway into the run
    // The pose and time before the capture, kept to check at the end that it leaves both as they
    // were.
    glm::quat played = Thigh(r).LocalRotation();
    float time = r.animator->NormalizedTime();

    // What each pose should look like: the thigh turned as the run has it at that time.
    std::vector<glm::mat4> expected;
    for (int phase = 0; phase < ImpostorAtlas::Phases; ++phase) {
        float t = static_cast<float>(phase) / ImpostorAtlas::Phases;
        // The swing is linear in time: a quarter through gives -40 + 80 * 0.25 = -20 degrees,
        // halfway gives 0. The last pose stops short of 40 degrees, since t never reaches 1.
        Thigh(r).SetLocalRotation(Rotation::Euler(-40 + 80 * t, 0, 0));
        expected.push_back(r.leg->WorldMatrix());
    }
    // The thigh was turned by hand above, so it is put back before the capture; otherwise the
    // final comparison would start from the wrong pose.
    Thigh(r).SetLocalRotation(played);

    ImpostorAtlas atlas;
    RecordingBackend backend;
    atlas.Capture(backend, *r.source, {0, 10, -20}, LightSetup{});
    ASSERT_EQ(backend.passes.size(), static_cast<size_t>(ImpostorAtlas::Angles * ImpostorAtlas::Phases));
    for (size_t i = 0; i < backend.passes.size(); ++i) {
        const auto& models = backend.passes[i].models;
        size_t phase = i / ImpostorAtlas::Angles;
        bool found = false;
        // A pass also draws the chest cube, so it is enough that one matrix fits. Column 3 holds
        // the position and column 1 the up axis; a swing about x changes both, so a leg in another
        // pose does not match.
        for (const glm::mat4& m : models) {
            bool same = glm::all(glm::lessThan(glm::abs(m[3] - expected[phase][3]), glm::vec4(1e-4f))) &&
                        glm::all(glm::lessThan(glm::abs(m[1] - expected[phase][1]), glm::vec4(1e-4f)));
            found = found || same;
        }
        EXPECT_TRUE(found) << "pass " << i << " draws the leg as pose " << phase << " has it";
    }
    // If the expected poses were alike, the matches above would prove nothing about the order in
    // which they are drawn.
    EXPECT_NE(expected[0][3], expected[3][3]) << "the poses differ";
    EXPECT_EQ(Thigh(r).LocalRotation(), played) << "the bones are given back";
    EXPECT_EQ(r.animator->NormalizedTime(), time) << "the state machine did not move";
}

// Three ways of having no usable cycle. Each must fall back to one row of angles with the source
// reporting pose 0, so the atlas and the source agree on what is shown.
TEST_F(ImpostorCycleTest, CharactersWithoutACycleAreTakenInOnePose) {
    struct Case {
        const char* name;
        std::string cycleState;
        bool animator;
    };
    const Case cases[] = {{"no cycle state", "", true},
                          {"a state the set lacks", "Gallop", true},
                          {"no animator enabled", "Run", false}};
    for (const Case& c : cases) {
        Runner r = MakeRunner({0, 0, 0}, c.cycleState);
        r.animator->SetEnabled(c.animator);
        ImpostorAtlas atlas;
        RecordingBackend backend;
        atlas.Capture(backend, *r.source, {0, 10, -20}, LightSetup{});
        EXPECT_EQ(atlas.PhaseCount(), 1) << c.name;
        EXPECT_EQ(backend.passes.size(), static_cast<size_t>(ImpostorAtlas::Angles)) << c.name;
        EXPECT_EQ(atlas.Texture()->Height(), ImpostorAtlas::CellPixels) << c.name;
        EXPECT_EQ(r.source->Phase(ImpostorAtlas::Phases), 0) << c.name;
        // Removed so that the next case starts with only its own character in the scene.
        SceneObject::DestroyImmediate(r.source->GetSceneObject());
    }
}

TEST_F(ImpostorCycleTest, FarCharactersShowThePoseOfTheirOwnRun) {
    Screen::SetSize(540, 960);
    auto* cam = SceneObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetClipPlanes(0.3f, 5000);
    auto owned = std::make_unique<RecordingBackend>();
    // The renderer takes ownership of the backend; this plain pointer reads its records and is
    // good only while the renderer lives.
    RecordingBackend* backend = owned.get();
    Renderer renderer(host, std::move(owned));
    // With no triangles to spend, all three characters are drawn as pictures.
    renderer.SetTriangleBudget(0);
    Runner first = MakeRunner({-2, 0, 30});
    Runner second = MakeRunner({2, 0, 30});
    Frames(7); // the second starts its run a little later
    // Made seven frames after the other two, so its run trails theirs. Showing one shared pose for
    // everyone would fail the comparison below.
    Runner third = MakeRunner({0, 0, 30});
    std::vector<Runner> runners{first, second, third};

    std::set<int> shown;
    for (int frame = 0; frame < 40; ++frame) {
        // Leaves just the coming frame's pictures, one for each character.
        backend->pictures.clear();
        Frames(1);
        ASSERT_EQ(backend->pictures.size(), runners.size());
        if (frame == 0) {
            continue; // the frame the pictures are taken shows the first pose
        }
        for (const Runner& r : runners) {
            // Instances follow the characters' order on screen; find this one by its place.
            const ImpostorInstance* mine = nullptr;
            for (const ImpostorInstance& p : backend->pictures) {
                // The runners stand 2 units apart, so within this tolerance a picture fits one of
                // them at most.
                if (glm::length(p.centre - r.source->WorldCentre()) < 1e-3f) {
                    mine = &p;
                }
            }
            ASSERT_NE(mine, nullptr);
            // The cell's y is the pose row divided by the number of poses. Multiplying turns it
            // back into a row, and rounding removes the float error that a plain cast could cut
            // down to the row before.
            int row = static_cast<int>(std::lround(mine->cell.y * ImpostorAtlas::Phases));
            EXPECT_EQ(row, ImpostorAtlas::PhaseAt(r.animator->NormalizedTime(), ImpostorAtlas::Phases))
                << "frame " << frame;
            EXPECT_FLOAT_EQ(mine->cell[2], 1.0f / ImpostorAtlas::Angles);
            EXPECT_FLOAT_EQ(mine->cell[3], 1.0f / ImpostorAtlas::Phases);
            shown.insert(row);
        }
    }
    // Rows are gathered from all three runners over the frames, so this shows that no pose is left
    // unused.
    EXPECT_EQ(shown.size(), static_cast<size_t>(ImpostorAtlas::Phases)) << "over a cycle every pose shows";

    third.animator->SetTrigger("Stop");
    backend->pictures.clear();
    // One frame is enough for the trigger to take effect, because the transition has no duration.
    Frames(1);
    ASSERT_EQ(third.animator->CurrentStateName(), "Idle");
    // Idle is not the cycle state, so its clip time must not be used to choose a pose of the run.
    EXPECT_EQ(third.source->Phase(ImpostorAtlas::Phases), 0)
        << "out of its run a character shows the first pose";
}

} // namespace
