/*
 * Checks that a health bar stands where the camera sees its point, shows damage and healing
 * through two sliders, and shrinks away and pops back. The fixture builds a camera, an interface
 * and a bar template by hand; typically a test spawns a bar through the UIManager, ties it to the
 * shared _anchor and _health, changes one of those, runs frames of 1/60 second and reads the bar
 * back. What must happen at once is checked before the next frame runs, and what slides or scales
 * is checked after a number of them. Further suites compare the camera's answers with freshly
 * built matrices and add children to a moving bar, and the last group repeats the slider and
 * hiding checks on the shipped prefab.
 */
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/HealthBarView.h"
#include "game/ui/UIManager.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "tests/game/GameTestKit.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;
using Platform::LogLevel;
using Platform::RectTransform;

namespace {

// The last argument creates the object held: its components wait for Release, which gives the
// caller time to fill in their fields. Callers release children before their parent.
Platform::SceneObject* MakeRect(const std::string& name, Platform::Transform* parent,
                                Platform::Scene* scene = nullptr) {
    return Platform::SceneObject::CreateWithTransform(name, parent, std::make_unique<RectTransform>(), scene,
                                                      true);
}

// A camera at the origin looking along +z with a square view, an interface over the
// whole screen with its views container, and a bar template with both sliders full.
class HealthBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Platform::Program::RegisterEngineTypes();
        GameUITypes::Register();
    }
    void SetUp() override {
        Platform::SceneObject* eye = Platform::SceneObject::Create("Camera");
        _camera = eye->AddComponent<Platform::Camera>();
        // The square view and the 60 degree field of view are what the constant Edge is computed
        // from; a change to either shifts the expected anchors in the tests below.
        _camera->SetAspect(1);
        _camera->SetFieldOfView(60);

        Platform::SceneObject* ui = MakeRect("Interface", nullptr);
        ui->AddComponent<Platform::Canvas>();
        Platform::SceneObject* views = MakeRect("Views", ui->GetTransform());
        auto* rect = static_cast<RectTransform*>(views->GetTransform());
        // Anchors from corner to corner with no offsets make the container fill the interface, so
        // a bar's anchor inside it can be compared directly with the camera's 0 to 1 viewport
        // coordinates.
        rect->SetRect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        _ui = ui->AddComponent<UIManager>();
        // Both references are set while the interface is still held, so the UIManager has its
        // container and template when it wakes.
        GameTest::Field<Platform::Ref<Platform::Transform>>(*_ui, "_viewsContainer") = views->GetTransform();
        GameTest::Field<Platform::Ref<HealthBarView>>(*_ui, "_healthBarViewTemplate") = MakeTemplate();
        views->Release();
        ui->Release();

        _health = Platform::SceneObject::Create("Enemy")->AddComponent<BaseHealth>();
        _anchor = GameTest::MakePoint("Anchor", {0, 0, 10});
    }
    // The template is built in the host's template scene, apart from the objects in play. Each
    // string in the loop serves twice, as the name of the child object and as the name of the
    // view's field that receives its slider.
    HealthBarView* MakeTemplate() {
        Platform::Scene* templates = &Platform::SceneHost::Get().TemplateScene();
        Platform::SceneObject* bar = MakeRect("Bar", nullptr, templates);
        auto* view = bar->AddComponent<HealthBarView>();
        for (const char* name : {"_slider", "_whiteSlider"}) {
            Platform::SceneObject* track = MakeRect(name, bar->GetTransform(), templates);
            auto* slider = track->AddComponent<Platform::Slider>();
            slider->SetValue(1);
            GameTest::Field<Platform::Ref<Platform::Slider>>(*view, name) = slider;
            track->Release();
        }
        bar->Release();
        return view;
    }
    // The clamp and the offset are written after the spawn but before Init ties the bar to its
    // point and its health. A test that wants another starting place moves _anchor before calling
    // this.
    HealthBarView* Bar(bool clamp = false, glm::vec2 offset = {0, 0}) {
        HealthBarView* bar = _ui->SpawnHealthBar();
        GameTest::Field<bool>(*bar, "_clampToTheCanvasBoundaries") = clamp;
        GameTest::Field<glm::vec2>(*bar, "_offset") = offset;
        bar->Init(_anchor, _health);
        return bar;
    }
    static RectTransform* Rect(HealthBarView* bar) {
        return static_cast<RectTransform*>(bar->GetTransform());
    }
    static float Scale(HealthBarView* bar) { return bar->GetTransform()->LocalScale().x; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(1.0 / 60);
        }
    }

    // Declared first, so it is listening before the host exists and through the whole of SetUp.
    // Tests that read it see messages from the setup too, not just those from their own body.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::Camera* _camera = nullptr;
    UIManager* _ui = nullptr;
    BaseHealth* _health = nullptr;
    Platform::Transform* _anchor = nullptr;
};

// Where a point 10 units away shows: tan(30°) of the distance reaches the screen's edge.
constexpr float Edge = 5.7735f;

// The anchor is the expected place in the parent, from (0, 0) at the bottom left to (1, 1) at the
// top right. For a point 10 units ahead it is 0.5 + x / (2 * Edge), and the same with y, before
// the offset is added and the clamp applied.
struct PlaceCase {
    const char* name;
    glm::vec3 point;
    bool clamp;
    glm::vec2 offset;
    glm::vec2 anchor;
    bool offscreen;
};

class Place : public HealthBarTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Place, TheBarSitsWhereTheCameraSeesItsPoint) {
    const PlaceCase& c = GetParam();
    _anchor->SetPosition(c.point);
    HealthBarView* bar = Bar(c.clamp, c.offset);
    Frames(1);
    EXPECT_NEAR(Rect(bar)->AnchorMin().x, c.anchor.x, 1e-3f);
    EXPECT_NEAR(Rect(bar)->AnchorMin().y, c.anchor.y, 1e-3f);
    // Equal anchors pin the bar to a single point; if they differed, the bar would stretch with
    // its parent.
    EXPECT_EQ(Rect(bar)->AnchorMax(), Rect(bar)->AnchorMin());
    EXPECT_EQ(bar->Offscreen(), c.offscreen);
}

// Offscreen is judged before the clamp: 2 * Edge lands at 0.5 + 1 = 1.5, is pulled in to 0.9 and
// still counts as off. A point behind the camera is judged by its mirrored place: (-Edge / 2, Edge
// / 4, -10) projects to (0.75, 0.375), is mirrored to (0.25, 0.625) and counts as on screen. The
// offset can push a bar off as well, as 0.75 + 0.3 = 1.05 shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Place,
    ::testing::Values(
        PlaceCase{"InFront", {0, 0, 10}, false, {0, 0}, {0.5f, 0.5f}, false},
        PlaceCase{"HalfwayToTheRightEdge", {Edge / 2, 0, 10}, false, {0, 0}, {0.75f, 0.5f}, false},
        PlaceCase{"RaisedByTheOffset", {0, 0, 10}, false, {0.1f, 0.05f}, {0.6f, 0.55f}, false},
        PlaceCase{"PushedOffByTheOffset", {Edge / 2, 0, 10}, false, {0.3f, 0}, {1.05f, 0.5f}, true},
        PlaceCase{"OffToTheRightOutsideTheParent", {2 * Edge, 0, 10}, false, {0, 0}, {1.5f, 0.5f}, true},
        PlaceCase{"OffToTheRightKeptInside", {2 * Edge, 0, 10}, true, {0, 0}, {0.9f, 0.5f}, true},
        PlaceCase{"BelowKeptInside", {0, -2 * Edge, 10}, true, {0, 0}, {0.5f, 0.08f}, true},
        PlaceCase{
            "OnScreenUntouchedByTheClamp", {Edge / 2, Edge / 2, 10}, true, {0, 0}, {0.75f, 0.75f}, false},
        // Behind the camera, to the left and above: drawn on the left and high, not in
        // the bottom-left corner; the unmirrored point lies on screen.
        PlaceCase{
            "BehindLeftAndAboveMirrored", {-Edge / 2, Edge / 4, -10}, true, {0, 0}, {0.25f, 0.625f}, false},
        PlaceCase{
            "BehindFarRightMirroredThenKeptInside", {2 * Edge, 0, -10}, true, {0, 0}, {0.9f, 0.5f}, true},
        PlaceCase{"StraightBehind", {0, 0, -10}, true, {0, 0}, {0.5f, 0.5f}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The bars ask the camera, which keeps its matrices while it stays as it is; each point
// must still come out bit for bit where freshly built matrices put it, whatever changed
// in between.
struct ProjectionCase {
    const char* name;
    glm::vec3 point;
    // Changes the camera (or makes another one) after the matrices were built; returns
    // the camera to ask.
    std::function<Platform::Camera*(Platform::Camera&)> change;
};

class Projection : public HealthBarTest, public ::testing::WithParamInterface<ProjectionCase> {};

// Where the camera's matrices built now put a point.
glm::vec3 FreshViewportPoint(const Platform::Camera& camera, const glm::vec3& world) {
    // The test compares the results exactly, so this arithmetic has to keep the same order of
    // operations as the camera's own; a rearrangement that is equal on paper can differ in the
    // last bit.
    glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1);
    const Platform::Transform* t = camera.GetTransform();
    float depth = glm::dot(world - t->Position(), t->Forward());
    // Near the camera's plane w approaches zero and the division would blow up. It is held at 1e-7
    // with its sign kept, so that a point just behind does not flip to the front.
    float w = std::fabs(clip.w) < 1e-7f ? (clip.w < 0 ? -1e-7f : 1e-7f) : clip.w;
    // Maps clip coordinates from -1..1 to 0..1. The third value is the distance along the camera's
    // forward axis, negative behind it, and not the depth from the projection.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

TEST_P(Projection, PutsThePointWhereFreshMatricesDo) {
    const ProjectionCase& c = GetParam();
    _camera->GetTransform()->SetPositionAndRotation({0.5f, 1.5f, -2},
                                                    glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
    // The result is dropped on purpose. The call makes the camera build its matrices for the
    // present pose, so that matrices wrongly kept after the change would show in the comparison.
    _camera->WorldToViewportPoint(c.point);
    Platform::Camera* camera = c.change(*_camera);
    EXPECT_EQ(camera->WorldToViewportPoint(c.point), FreshViewportPoint(*camera, c.point));
}

// For the cases without a change: the second question is then answered from matrices that are
// still valid, and must equal the fresh ones all the same.
Platform::Camera* Unchanged(Platform::Camera& camera) {
    return &camera;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Projection,
    ::testing::Values(ProjectionCase{"InFront", {1, 2, 10}, Unchanged},
                      ProjectionCase{"OffScreenRight", {3 * Edge, 0, 10}, Unchanged},
                      ProjectionCase{"OffScreenBelow", {0, -4 * Edge, 10}, Unchanged},
                      ProjectionCase{"BehindTheCamera", {-Edge / 2, Edge / 4, -10}, Unchanged},
                      ProjectionCase{"OnTheCameraPlane", {3, 1.5f, -2.3f}, Unchanged},
                      ProjectionCase{"AfterTheCameraMoved",
                                     {1, 2, 10},
                                     [](Platform::Camera& camera) {
                                         camera.GetTransform()->SetPosition({-3, 4, 1});
                                         return &camera;
                                     }},
                      ProjectionCase{"AfterItsParentTurned",
                                     {1, 2, 10},
                                     [](Platform::Camera& camera) {
                                         Platform::Transform* rig = GameTest::MakePoint("Rig", {0, 0, 0});
                                         camera.GetTransform()->SetParent(rig);
                                         // The turn is made on the parent, so the camera's place
                                         // in the world changes without a call on its own
                                         // transform. Matrices kept by the local pose alone would
                                         // go stale here.
                                         rig->SetRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
                                         return &camera;
                                     }},
                      ProjectionCase{"AfterAZoom",
                                     {Edge, 1, 10},
                                     [](Platform::Camera& camera) {
                                         camera.SetFieldOfView(35);
                                         return &camera;
                                     }},
                      ProjectionCase{"AfterTheClipPlanesMoved",
                                     {Edge, 1, 10},
                                     [](Platform::Camera& camera) {
                                         camera.SetClipPlanes(2, 50);
                                         return &camera;
                                     }},
                      ProjectionCase{"AfterTheAspectChanged",
                                     {Edge, 1, 10},
                                     [](Platform::Camera& camera) {
                                         camera.SetAspect(16.0f / 9);
                                         return &camera;
                                     }},
                      ProjectionCase{"ForAnotherCamera",
                                     {Edge, 1, 10},
                                     [](Platform::Camera&) {
                                         // The second camera stands at the same position as the
                                         // first but is not turned and has another aspect, so
                                         // matrices shared between cameras by mistake would give a
                                         // different point.
                                         Platform::SceneObject* eye =
                                             Platform::SceneObject::Create("Other camera");
                                         eye->GetTransform()->SetPosition({0.5f, 1.5f, -2});
                                         auto* other = eye->AddComponent<Platform::Camera>();
                                         other->SetAspect(2);
                                         return other;
                                     }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A bar moves without a look at its children while they stay laid out in it; a child
// that joins (or stands below a plain transform) is laid out at the next move, as the
// layout of the whole bar would.
struct JoinCase {
    const char* name;
    bool underPlainChild;
    bool anotherLeaves; // so the bar keeps its count of children
};

class Join : public HealthBarTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(Join, AChildJoiningAFollowingBarIsLaidOutAtItsNextMove) {
    const JoinCase& c = GetParam();
    HealthBarView* bar = Bar();
    Rect(bar)->SetPivot({0, 0}); // a default child then sits at the bar's centre, not its pivot
    // Gives the bar time to settle into following its point with its present children, so that the
    // join below meets a bar already laid out.
    Frames(2);
    Platform::Transform* parent = bar->GetTransform();
    if (c.underPlainChild) {
        parent = Platform::SceneObject::Create("Plain", parent)->GetTransform();
    }
    if (c.anotherLeaves) {
        // One child out and one in leave the count as it was, so a check that only compares the
        // number of children would miss the newcomer.
        bar->MainSlider()->GetTransform()->SetParent(nullptr);
    }
    // Held, so it does not lay itself out as it wakes; off where no layout puts it.
    Platform::SceneObject* child = MakeRect("Joined", parent);
    child->GetTransform()->SetLocalPosition({7, 7, 0});
    // The point has to move, because the layout of the new child is expected with the bar's next
    // move.
    _anchor->SetPosition({Edge / 2, 0, 10});
    Frames(1);
    // With the pivot at the corner, local positions are measured from there and the centre lies at
    // half the size. Below a plain transform there is no rectangle to be centred in, so the child
    // is expected at zero.
    glm::vec2 centre = c.underPlainChild ? glm::vec2(0) : Rect(bar)->Size() * 0.5f;
    EXPECT_EQ(glm::vec2(child->GetTransform()->LocalPosition()), centre);
    EXPECT_NEAR(Rect(bar)->AnchorMin().x, 0.75f, 1e-3f);
    // Released only after the checks, so that its own waking cannot have done the layout being
    // tested.
    child->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, Join,
                         ::testing::Values(JoinCase{"AsItsChild", false, false},
                                           JoinCase{"AsAnotherLeaves", false, true},
                                           JoinCase{"BelowAPlainChild", true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HealthBarTest, TheBarFollowsItsPointFrameByFrame) {
    HealthBarView* bar = Bar();
    Frames(1);
    _anchor->SetPosition({Edge / 2, 0, 10});
    Frames(1);
    EXPECT_NEAR(Rect(bar)->AnchorMin().x, 0.75f, 1e-3f);
    EXPECT_TRUE(bar->GetTransform()->IsChildOf(*_ui->ViewsContainer()));
}

TEST_F(HealthBarTest, AHitDropsTheMainBarAtOnceAndTheWhiteBarSlidesAfter) {
    HealthBarView* bar = Bar();
    _health->TakeDamage(40);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.6f);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), 1);
    // Six frames are a tenth of a second, which must fall inside the slide, while the 16 frames
    // further down must be enough to finish it. A change to the slide's duration has to respect
    // both.
    Frames(6);
    float sliding = bar->WhiteSlider()->Value();
    EXPECT_LT(sliding, 1);
    EXPECT_GT(sliding, 0.6f);
    _health->TakeDamage(40);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.2f);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), sliding) << "the next slide starts where the last one stood";
    Frames(16);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), 0.2f);
}

TEST_F(HealthBarTest, AHealLiftsTheWhiteBarAtOnceAndTheMainBarGrowsIntoIt) {
    HealthBarView* bar = Bar();
    _health->TakeDamage(60);
    // Lets the white bar come down to 0.4 first. From there the heal of 30 lifts it straight to
    // 0.7, and the main bar starts its climb at 0.4.
    Frames(20);
    _health->AddHealth(30);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), 0.7f);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.4f);
    Frames(16);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.7f);
}

TEST_F(HealthBarTest, ABarKeepsItsValuesUntilTheHealthChangesAndShowsTheMinimumBelowZero) {
    HealthBarView* bar = Bar();
    // A value that does not match the health serves as a marker: if the reset refreshed the bar,
    // 0.3 would be overwritten.
    bar->MainSlider()->SetValue(0.3f);
    _health->SetHealth(100);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.3f) << "a reset to full raises no hit or heal";
    _health->TakeDamage(150);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0);
    Frames(20);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), 0);
}

TEST_F(HealthBarTest, HideShrinksTheBarAwayAndShowPopsItBackWhereItsPointIs) {
    HealthBarView* bar = Bar();
    bar->Show();
    EXPECT_EQ(Scale(bar), 1) << "showing a visible bar does nothing";
    bar->Hide();
    // The first 8 frames must end in the middle of the shrinking and the next 8 after it, so the
    // duration of the hiding lies between them.
    Frames(8);
    EXPECT_TRUE(bar->GetSceneObject()->ActiveSelf()) << "still shrinking";
    Frames(8);
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Scale(bar), 0);
    bar->Hide();
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf()) << "hiding a hidden bar does nothing";

    _anchor->SetPosition({Edge / 2, 0, 10});
    bar->Show();
    EXPECT_TRUE(bar->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Scale(bar), 0);
    // No frame has run since Show, so it must place the bar itself; the point was moved while the
    // bar was inactive.
    EXPECT_NEAR(Rect(bar)->AnchorMin().x, 0.75f, 1e-3f) << "placed at once, not a frame late";
    Frames(16);
    EXPECT_FLOAT_EQ(Scale(bar), 1);
}

TEST_F(HealthBarTest, HideDuringThePopInShrinksFromWhereItIs) {
    HealthBarView* bar = Bar();
    bar->Hide();
    Frames(16);
    bar->Show();
    Frames(5);
    float grown = Scale(bar);
    // Makes sure the bar has grown far enough for the later check against 0.1 to mean something; a
    // bar barely started could fall below it without any jump.
    ASSERT_GT(grown, 0.1f);
    bar->Hide();
    EXPECT_FLOAT_EQ(Scale(bar), grown);
    Frames(1);
    EXPECT_GT(Scale(bar), 0.1f) << "no jump to nothing";
    Frames(16);
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Scale(bar), 0) << "the killed pop-in did not finish over the pop-out";
}

TEST_F(HealthBarTest, APausedLevelHoldsAPoppingBar) {
    HealthBarView* bar = Bar();
    Platform::Time::SetTimeScale(0);
    bar->Hide();
    // Frames still run with the time scale at 0, and 30 of them are well over the 16 a hide needs,
    // so a hide running on unscaled time would have finished here.
    Frames(30);
    EXPECT_TRUE(bar->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Scale(bar), 1);
    Platform::Time::SetTimeScale(1);
    Frames(16);
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());
}

TEST_F(HealthBarTest, AnInterfaceWithoutATemplateMakesNoBarsAndSaysSoOnce) {
    GameTest::Field<Platform::Ref<HealthBarView>>(*_ui, "_healthBarViewTemplate") = nullptr;
    EXPECT_EQ(_ui->SpawnHealthBar(), nullptr);
    EXPECT_EQ(_ui->SpawnHealthBar(), nullptr);
    // Comparing the whole list proves two things: the second call added no message, and nothing
    // else logged an error since the fixture was built.
    EXPECT_EQ(_log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "UIManager on 'Interface': _healthBarViewTemplate is not set; no health bars are shown."});
}

TEST_F(HealthBarTest, TheHeroAsksForItsBarWhileItIsCloned) {
    Game::Player* hero = GameTest::MakeHeroTemplate();
    Platform::SceneObject* pointer = Platform::SceneObject::Create("HealthPointer", hero->GetTransform());
    pointer->GetTransform()->SetLocalPosition({0, 2, 0});
    GameTest::Field<Platform::Ref<Platform::Transform>>(*hero, "HealthPointer") = pointer->GetTransform();
    int before = _ui->ViewsContainer()->ChildCount();
    LevelManager* level = GameTest::MakeLevel(
        hero, {GameTest::MakePoint("Spawn", {Edge / 2, -2, 10})},
        [this](LevelManager& l) { GameTest::Field<Platform::Ref<UIManager>>(l, "UI") = _ui; });
    // Checked before any frame runs, so the bar must have been made while the level was being
    // built. As the newest child it is found at the index equal to the old count.
    ASSERT_EQ(_ui->ViewsContainer()->ChildCount(), before + 1);
    auto* bar = _ui->ViewsContainer()->GetChild(before)->GetSceneObject()->GetComponent<HealthBarView>();
    ASSERT_NE(bar, nullptr);
    Frames(1);
    EXPECT_NEAR(Rect(bar)->AnchorMin().x, 0.75f, 1e-3f) << "over the hero's health pointer";
    EXPECT_NEAR(Rect(bar)->AnchorMin().y, 0.5f, 1e-3f);
    level->Player()->Health()->TakeDamage(25);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), 0.75f);
}

// The bar the game ships: a background with a border of 4 units round two sliders whose
// fills grow from the left. Hiding, moving and wounding must not leave a stale piece.
class ShippedBar : public HealthBarTest {
protected:
    void SetUp() override {
        // The base setup comes first because it creates _ui with the handmade template; the
        // shipped one then replaces it before the bar is spawned. A failed ASSERT in SetUp makes
        // gtest skip the test body, so the tests can use the sliders without checking them again.
        HealthBarTest::SetUp();
        Platform::AssetLibrary::ClearCache();
        Platform::AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR);
        Platform::SceneObject* prefab = Platform::PrefabLibrary::Load("prefabs/health_bar.prefab.json");
        ASSERT_NE(prefab, nullptr);
        GameTest::Field<Platform::Ref<HealthBarView>>(*_ui, "_healthBarViewTemplate") =
            prefab->GetComponent<HealthBarView>();
        _bar = Bar();
        ASSERT_NE(_bar, nullptr);
        ASSERT_NE(_bar->MainSlider(), nullptr);
        ASSERT_NE(_bar->WhiteSlider(), nullptr);
    }
    // The libraries are shared by the whole process, so the loaded prefabs, cached assets and
    // roots are cleared for the tests that follow. This happens while the fixture's host still
    // exists.
    void TearDown() override {
        Platform::PrefabLibrary::Clear();
        Platform::AssetLibrary::ClearCache();
        Platform::AssetLibrary::ClearRoots();
    }
    // Where `slider`'s fill stands for `value`, in screen units: inside the border, from
    // the left edge, the whole height.
    void ExpectFill(Platform::Slider* slider, float value, const char* what) {
        Platform::UiRect outer = Rect(_bar)->WorldRect();
        // One layout unit of the bar in screen units, as the bar is 158 wide. Taking the border of
        // 4 from both sides leaves 150 by 22 for the fill, so a value of 0.6 must be 90 units
        // wide.
        float unit = outer.Size().x / 158;
        Platform::UiRect fill = slider->FillRect()->WorldRect();
        EXPECT_NEAR(fill.min.x, outer.min.x + 4 * unit, 0.01f) << what;
        EXPECT_NEAR(fill.Size().x, value * 150 * unit, 0.01f) << what;
        EXPECT_NEAR(fill.min.y, outer.min.y + 4 * unit, 0.01f) << what;
        EXPECT_NEAR(fill.Size().y, 22 * unit, 0.01f) << what;
    }

    HealthBarView* _bar = nullptr;
};

TEST_F(ShippedBar, TheBackgroundFramesBothFillsAndTheMainBarDrawsOverTheWhite) {
    Frames(1);
    EXPECT_EQ(Rect(_bar)->Size(), glm::vec2(158, 30));
    auto* background = _bar->GetSceneObject()->GetComponent<Platform::UiImage>();
    ASSERT_NE(background, nullptr) << "the background is the bar's own image";
    EXPECT_LT(background->GetColor().r, 0.2f);
    EXPECT_LT(_bar->WhiteSlider()->GetTransform()->SiblingIndex(),
              _bar->MainSlider()->GetTransform()->SiblingIndex())
        << "drawn later, the main bar covers the white one";
    ExpectFill(_bar->MainSlider(), 1, "full");
    _health->TakeDamage(40);
    ExpectFill(_bar->MainSlider(), 0.6f, "hit");
    ExpectFill(_bar->WhiteSlider(), 1, "the white bar has not moved yet");
    Frames(16);
    ExpectFill(_bar->WhiteSlider(), 0.6f, "the white bar caught up");
}

TEST_F(ShippedBar, ABarHiddenWoundedAndMovedOffScreenShowsItsNewValuesWhereItsPointIs) {
    Frames(1);
    _bar->Hide();
    Frames(16);
    ASSERT_FALSE(_bar->GetSceneObject()->ActiveSelf());
    _anchor->SetPosition({2 * Edge, 0, 10});
    // The bar is inactive when it is hit, yet has to show the new value once it returns: 100 - 70
    // leaves 0.3 on both sliders.
    _health->TakeDamage(70);
    Frames(16);

    _bar->Show();
    EXPECT_NEAR(Rect(_bar)->AnchorMin().x, 1.5f, 1e-3f) << "placed outside the screen at once";
    Frames(16);
    EXPECT_TRUE(_bar->Offscreen());
    ExpectFill(_bar->MainSlider(), 0.3f, "off screen");
    ExpectFill(_bar->WhiteSlider(), 0.3f, "off screen");

    _anchor->SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_FALSE(_bar->Offscreen());
    EXPECT_NEAR(Rect(_bar)->AnchorMin().x, 0.5f, 1e-3f);
    ExpectFill(_bar->MainSlider(), 0.3f, "back on screen");
    _bar->Hide();
    Frames(16);
    // A heal while hidden must arrive as well: 30 + 50 gives 0.8 once the bar has had its 16
    // frames to grow.
    _health->AddHealth(50);
    _bar->Show();
    Frames(16);
    ExpectFill(_bar->MainSlider(), 0.8f, "healed while hidden");
}

} // namespace
