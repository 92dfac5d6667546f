// The development hooks: the global routine runner across scene loads and the path
// preview of the hammer throw.

#include "game/flow/Coroutines.h"
#include "game/flow/TestScripts.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routines/Wait.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/ShippedContent.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

class RoutineRunner : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::UseAssets();
        // The source has to be set before the first load, which asks it for the scene called Menu.
        _host.SetSceneSource(&_source);
        _host.LoadScene("Menu");
    }
    void TearDown() override { ShippedContent::Release(_host); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    // Looks at the root objects of both the active and the persistent scene, so a second runner is
    // found wherever it was made.
    static int Runners() {
        int count = 0;
        for (Platform::Scene* scene :
             {&Platform::SceneHost::Get().ActiveScene(), &Platform::SceneHost::Get().PersistentScene()}) {
            for (Platform::SceneObject* o : scene->RootObjects()) {
                count += o->Name() == Coroutines::ObjectName ? 1 : 0;
            }
        }
        return count;
    }
    // Counts before it waits, so the first step already adds one. It never ends by itself, and the
    // counter has to stay alive for as long as the routine is stepped.
    static Platform::Routine CountFrames(int* counter) {
        for (;;) {
            ++*counter;
            co_await Platform::Wait::Frame();
        }
    }

    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::JsonSceneSource _source;
};

TEST_F(RoutineRunner, OneRunnerIsMadeOnFirstUseAndItsRoutinesOutliveSceneLoads) {
    // Must come before the first StartRoutine, which creates the runner.
    EXPECT_EQ(Coroutines::Existing(), nullptr) << "nothing is made before it is needed";
    int ticks = 0;
    Platform::RoutineHandle handle = Coroutines::StartRoutine(CountFrames(&ticks));
    Coroutines* runner = Coroutines::Existing();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(Runners(), 1);
    int other = 0;
    Coroutines::StartRoutine(CountFrames(&other));
    EXPECT_EQ(Coroutines::Existing(), runner) << "later calls reuse it";
    Frames(3);
    _host.LoadScene("Menu");
    Frames(3);
    _host.LoadScene("Menu");
    Frames(3);
    EXPECT_EQ(Coroutines::Existing(), runner) << "scene loads keep it";
    EXPECT_EQ(Runners(), 1);
    // One step at the start plus three frames in each of three rounds make 1 + 9 = 10. A routine
    // lost in a load would stop at 4 or 7, and one restarted would count too many.
    EXPECT_EQ(ticks, 10) << "the routine kept stepping through both loads";
    Coroutines::StopRoutine(handle);
    Frames(2);
    EXPECT_EQ(ticks, 10);
    // The other routine also reached 10 and went on through the two frames after the stop, giving
    // 12.
    EXPECT_EQ(other, 12) << "stopping one leaves the other";
    Coroutines::StopRoutine(handle); // a second stop of the same handle does nothing
    EXPECT_EQ(_log.Count(Platform::LogLevel::Error), 0);
}

struct PathCase {
    // Progress p runs once round the ellipse: x = amplitude * sin(2 * pi * p) and z =
    // throwDistance / 2 * (1 - cos(2 * pi * p)). With p = 0.25, amplitude 3 and distance 4, that
    // is x = 3 and z = 2.
    float progress, amplitude, throwDistance;
    glm::vec3 expected;
};

class PathPreview : public ::testing::TestWithParam<PathCase> {
protected:
    Platform::SceneHost _host;
};

TEST_P(PathPreview, PlacesTheTestObjectOnTheThrowsEllipse) {
    const PathCase& c = GetParam();
    Platform::SceneObject* cube = Platform::SceneObject::Create("Cube");
    Platform::SceneObject* o = Platform::SceneObject::Create("Preview");
    auto* preview = o->AddComponent<Game::TestScripts>();
    preview->SetTestCube(cube->GetTransform());
    preview->SetSideReach(c.amplitude);
    preview->SetThrowDistance(c.throwDistance);
    // Progress is set last, once the object, reach and distance it is placed by are known.
    preview->SetProgress(c.progress);
    EXPECT_LT(glm::distance(cube->GetTransform()->LocalPosition(), c.expected), 1e-4f)
        << cube->GetTransform()->LocalPosition().x << ", " << cube->GetTransform()->LocalPosition().z;
}

// The quarter points show the direction of travel: out on the positive x side, the far end at half
// way, back on the negative side. Progress 1 closes the loop at the start.
INSTANTIATE_TEST_SUITE_P(Cases, PathPreview,
                         ::testing::Values(PathCase{0, 2, 10, {0, 0, 0}}, PathCase{0.25f, 2, 10, {2, 0, 5}},
                                           PathCase{0.5f, 2, 10, {0, 0, 10}},
                                           PathCase{0.75f, 2, 10, {-2, 0, 5}}, PathCase{1, 2, 10, {0, 0, 0}},
                                           PathCase{0.5f, 3, 4, {0, 0, 4}},
                                           PathCase{0.25f, 3, 4, {3, 0, 2}}));

TEST(PathPreviewContent, TheDefaultsPutTheObjectAtTheFarEndHalfWay) {
    Platform::SceneHost host;
    Platform::SceneObject* cube = Platform::SceneObject::Create("Cube");
    Platform::SceneObject* o = Platform::SceneObject::Create("Preview");
    // Kept inactive so that the component does not wake before the two fields are filled in.
    o->SetActive(false);
    auto* preview = o->AddComponent<Game::TestScripts>();
    GameTest::Field<float>(*preview, "progress") = 0.5f;
    GameTest::Field<Platform::Ref<Platform::Transform>>(*preview, "testCube") = cube->GetTransform();
    o->SetActive(true); // as a loaded scene wakes it, with its authored values in place
    // Half way round the sideways part is zero, so this checks the default distance of 10 and says
    // nothing about the default reach.
    EXPECT_LT(glm::distance(cube->GetTransform()->LocalPosition(), glm::vec3(0, 0, 10)), 1e-4f);
}

} // namespace
