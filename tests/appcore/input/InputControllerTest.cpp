// The input controller follows the primary pointer through injected device reports.

#include "../AppCoreFixture.h"

#include "appcore/InputController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::Input;
using Platform::LogLevel;
using Platform::SceneObject;

namespace {

// One raised event with its own copy of the record, so a test can check order and contents after
// the frame is over.
struct Seen {
    std::string event;
    MouseData data;
};

// Input keeps static state, so it is reset before and after each test. Reports are only queued by
// the helpers; the events in seen appear when a frame runs.
class InputControllerTest : public AppCoreFixture {
protected:
    InputControllerTest() {
        Input::Reset();
        // The id is kept because the destructor needs it to take the hook off the host again.
        _hook = Input::Attach(host);
        controller = InputController::Instance();
        // The three handlers capture this, so no frame may run once seen has been destroyed.
        controller->OnMouseTouchedEvent().Subscribe([this](MouseData d) { seen.push_back({"touched", d}); });
        controller->OnMouseHoldEvent().Subscribe([this](MouseData d) { seen.push_back({"hold", d}); });
        controller->OnMouseReleasedEvent().Subscribe([this](MouseData d) {
            seen.push_back({"released", d});
        });
    }
    ~InputControllerTest() override {
        host.RemovePhaseHook(_hook);
        Input::Reset();
    }

    // Down, MoveTo and Up each make one report and run one frame, which is what lets the tests
    // count events per call.
    void Down(glm::vec2 at) {
        Input::ReportMouseButton(0, true, at);
        Frames(1);
    }
    void MoveTo(glm::vec2 at) {
        Input::ReportMouseMoved(at);
        Frames(1);
    }
    void Up(glm::vec2 at) {
        Input::ReportMouseButton(0, false, at);
        Frames(1);
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (auto& s : seen) {
            names.push_back(s.event);
        }
        return names;
    }

    IInputController* controller = nullptr;
    std::vector<Seen> seen;

private:
    int _hook = 0;
};

// The state of a record before any hold update has been added to it, and again after a release has
// reset it.
void ExpectFresh(const IMouseData& d) {
    EXPECT_FALSE(d.IsTouching());
    EXPECT_FALSE(d.PrevMousePos().has_value());
    EXPECT_EQ(d.SummaryDragDistance(), 0.0f);
    EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(0));
    EXPECT_EQ(d.FrameDragDelta(), glm::vec2(0));
}

} // namespace

// Both events of the down frame carry the record as it stood before the first hold update, so
// neither one is touching yet.
TEST_F(InputControllerTest, DownFrameRaisesTouchedThenHoldWithFreshRecords) {
    Frames(1);
    Down({10, 20});

    EXPECT_EQ(EventNames(), (std::vector<std::string>{"touched", "hold"}));
    for (auto& s : seen) {
        ExpectFresh(s.data);
    }
    EXPECT_FLOAT_EQ(seen[0].data.TouchTimeUnscaled(), static_cast<float>(Platform::Time::UnscaledTime()));

    // By the end of the same frame the controller's own record has taken the hold in. The down
    // point becomes the previous position, and the sums stay zero because there was nothing
    // earlier to measure from.
    MouseData now = controller->GetMouseData();
    EXPECT_TRUE(now.IsTouching());
    EXPECT_EQ(now.PrevMousePos(), std::optional<glm::vec2>(glm::vec2(10, 20)));
    EXPECT_EQ(now.FrameDragDelta(), glm::vec2(0));
    EXPECT_EQ(now.SummaryDragDistance(), 0.0f);
}

// The net is the vector sum of the moves, the path the sum of their lengths and last the final
// step alone. Moves of (3, 0) and (0, 4) give net (3, 4), path 3 + 4 = 7 and last (0, 4).
struct DragCase {
    const char* name;
    std::vector<glm::vec2> moves; // pointer steps after the down frame, one per frame
    glm::vec2 net;
    float path;
    glm::vec2 last;
};

class DragSums : public InputControllerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragSums, HoldUpdatesAddUpNetDisplacementAndPathLength) {
    const DragCase& c = GetParam();
    glm::vec2 at(100, 100);
    Down(at);
    // The moves are relative but MoveTo takes absolute positions, so they are added up here.
    for (glm::vec2 step : c.moves) {
        at += step;
        MoveTo(at);
    }
    MouseData d = controller->GetMouseData();
    EXPECT_EQ(d.SummaryDragDelta(), c.net);
    EXPECT_FLOAT_EQ(d.SummaryDragDistance(), c.path);
    EXPECT_EQ(d.FrameDragDelta(), c.last);
    EXPECT_EQ(d.PrevMousePos(), std::optional<glm::vec2>(at));
}

// ThereAndBack separates the two sums, with net 5 - 5 = 0 and path 5 + 5 = 10. StillAfterMoving
// shows that a zero step clears only the frame delta.
INSTANTIATE_TEST_SUITE_P(Gestures, DragSums,
                         ::testing::Values(DragCase{"RightThenUp", {{3, 0}, {0, 4}}, {3, 4}, 7, {0, 4}},
                                           DragCase{"Diagonal", {{3, 4}}, {3, 4}, 5, {3, 4}},
                                           DragCase{"ThereAndBack", {{5, 0}, {-5, 0}}, {0, 0}, 10, {-5, 0}},
                                           DragCase{"StillAfterMoving", {{0, 2}, {0, 0}}, {0, 2}, 2, {0, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InputControllerTest, ReleaseCarriesTheLastHoldRecordThenResets) {
    Down({0, 0});
    MoveTo({3, 0});
    MoveTo({3, 4});
    // Drops the touched and hold events, so that what remains comes from the release frame, which
    // raises no hold of its own.
    seen.clear();
    Up({3, 4});

    ASSERT_EQ(EventNames(), std::vector<std::string>{"released"});
    const MouseData& released = seen[0].data;
    EXPECT_TRUE(released.IsTouching());
    EXPECT_EQ(released.SummaryDragDelta(), glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(released.SummaryDragDistance(), 7);
    ExpectFresh(controller->GetMouseData());

    Frames(3);
    EXPECT_EQ(seen.size(), 1u) << "nothing is raised between gestures";
}

// Press and release are both reported before a frame has run, so the press must not be lost to the
// release.
TEST_F(InputControllerTest, QuickTapStillShowsAsTouchedHoldAndReleased) {
    Input::ReportMouseButton(0, true, {5, 5});
    Input::ReportMouseButton(0, false, {5, 5});
    Frames(2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"touched", "hold", "released"}));
}

TEST_F(InputControllerTest, ScaledDurationStopsWhileTheGameIsPausedAndUnscaledRuns) {
    Down({0, 0});
    MouseData kept = controller->GetMouseData();
    Frames(5);
    // The kept copy gets no more updates from the controller, so a growing duration has to come
    // from the clock at the time of the call.
    float scaledBefore = kept.TouchDurationScaled();
    float unscaledBefore = kept.TouchDurationUnscaled();
    EXPECT_GT(scaledBefore, 0.0f);

    Platform::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FLOAT_EQ(kept.TouchDurationScaled(), scaledBefore);
    // Ten frames of 1/60 second add about 0.167 seconds.
    EXPECT_NEAR(kept.TouchDurationUnscaled(), unscaledBefore + 10.0f / 60, 1e-4);
    // The time scale is static, so the test puts it back itself.
    Platform::Time::SetTimeScale(1);
}

// Position is read live even from an old copy, while the previous position stays as recorded: the
// touched event had none.
TEST_F(InputControllerTest, KeptRecordReportsWhereThePointerIsNow) {
    Down({1, 1});
    MouseData kept = seen.front().data;
    MoveTo({40, 50});
    EXPECT_EQ(kept.Position(), glm::vec2(40, 50));
    EXPECT_EQ(kept.PrevMousePos(), std::nullopt);
}

TEST_F(InputControllerTest, SetupTurnsMultiTouchOffAndFollowsOnlyTheFirstFinger) {
    EXPECT_FALSE(Input::MultiTouchEnabled());
    Input::ReportTouch(1, true, {10, 10});
    Frames(1);
    // If this finger were followed, the drag would jump by 490 on each axis; the expected (2, 0)
    // comes from the first finger alone.
    Input::ReportTouch(2, true, {500, 500});
    Input::ReportTouchMoved(1, {12, 10});
    Frames(1);

    MouseData d = controller->GetMouseData();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"touched", "hold", "hold"}));
    EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(2, 0));
}

// Uses no fixture, because the fixture's constructor would already have created the instance and
// the log message would come too early to be captured.
TEST(InputControllerService, HotInstanceOnceAndDuplicatesRemoveThemselves) {
    Platform::LogCapture log;
    Platform::SceneHost host;
    IInputController* first = InputController::Instance();
    EXPECT_EQ(InputController::Instance(), first);
    EXPECT_EQ(log.Messages(LogLevel::Information),
              std::vector<std::string>{"InputController wasn't created. Creating hot instance."});
    EXPECT_NE(SceneObject::Find("InputController_HOT_INSTANCE"), nullptr);

    SceneObject* duplicate = SceneObject::Create("InputController");
    duplicate->AddComponent<InputController>();
    // The duplicate is switched off at once, but it is gone only after the next frame.
    EXPECT_FALSE(duplicate->ActiveSelf());
    host.Frame(1.0 / 60);
    EXPECT_EQ(SceneObject::Find("InputController"), nullptr);
    EXPECT_EQ(InputController::Instance(), first);
}
