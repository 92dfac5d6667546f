/*
 * Feeds raw reports for mouse, keys, touches and gamepad into Input and checks what game code
 * reads back frame by frame. Button, key and touch reports wait until Step() runs a host frame,
 * and the queries then show down, held and up for that frame. Stick values, virtual axes and the
 * multi-touch switch are also read without a frame in between. Input's state is static and shared
 * by the tests, so the fixture resets it before and after each one.
 */
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A host with input attached; each Step() is one frame.
class InputTest : public ::testing::Test {
protected:
    // Reset comes first so that nothing an earlier test reported is still there when this host
    // starts running frames.
    void SetUp() override {
        Input::Reset();
        Input::Attach(host);
    }
    // This runs before the fixture's members are destroyed, so host still exists while Input is
    // reset.
    void TearDown() override { Input::Reset(); }
    void Step() { host.Frame(1.0 / 60); }

    // One frame's view of a button. The frame of a press reads {true, true, false}, later held
    // frames {false, true, false}, and the frame of the release {false, false, true}. Comparing
    // whole values also catches an edge that shows up when it should not.
    struct Edges {
        bool down, held, up;
        bool operator==(const Edges&) const = default;
    };
    static Edges Pointer() { return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()}; }
    static Edges KeyEdges(Key k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

    SceneHost host;
};

TEST_F(InputTest, PointerGoesDownIsHeldAndComesUpOverFrames) {
    Input::ReportMouseButton(0, true, {10, 20});
    EXPECT_EQ(Pointer(), (Edges{false, false, false})) << "reports wait for the next frame";
    Step();
    EXPECT_EQ(Pointer(), (Edges{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
    Input::ReportMouseMoved({13, 24});
    Step();
    EXPECT_EQ(Pointer(), (Edges{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(13, 24));
    Input::ReportMouseButton(0, false, {13, 24});
    Step();
    EXPECT_EQ(Pointer(), (Edges{false, false, true}));
    // Another frame without reports shows that the up edge lasts a single frame.
    Step();
    EXPECT_EQ(Pointer(), (Edges{false, false, false}));
}

TEST_F(InputTest, TapWithinOneFrameIsSplitSoNeitherEdgeIsLost) {
    Input::ReportMouseButton(0, true, {5, 5});
    Input::ReportKey(Key::Space, true);
    Input::ReportMouseButton(0, false, {5, 5});
    Input::ReportKey(Key::Space, false);
    // Both presses were reported before the first release, so this frame can take the two of them.
    // The releases are held over to the next Step; taken now, they would cancel the presses before
    // a query could see them.
    Step();
    EXPECT_EQ(Pointer(), (Edges{true, true, false}));
    EXPECT_EQ(KeyEdges(Key::Space), (Edges{true, true, false}));
    Step();
    EXPECT_EQ(Pointer(), (Edges{false, false, true}));
    EXPECT_EQ(KeyEdges(Key::Space), (Edges{false, false, true}));
    Step();
    EXPECT_EQ(KeyEdges(Key::Space), (Edges{false, false, false}));
}

TEST_F(InputTest, DeferredReportsKeepTheirOrder) {
    Input::ReportMouseButton(0, true, {5, 5});
    Input::ReportMouseButton(0, false, {5, 5});
    Input::ReportKey(Key::Space, true); // arrived after the release, so it waits with it
    // This frame takes the press and stops at the release. Space has no conflict of its own, but
    // letting it overtake the release would show the key going down a frame before the pointer
    // comes up.
    Step();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointerAndMouseWaitsForIt) {
    Input::ReportTouch(7, true, {100, 200});
    Input::ReportTouch(8, true, {300, 400});
    Input::ReportMouseButton(0, true, {1, 1}); // ignored for the pointer while the finger owns it
    Step();
    EXPECT_EQ(Pointer(), (Edges{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 200));
    EXPECT_EQ(Input::TouchCount(), 2);
    // Finger 8 moves and lifts while finger 7 only moves, so the position expected next is that of
    // finger 7.
    Input::ReportTouchMoved(8, {310, 410});
    Input::ReportTouchMoved(7, {110, 210});
    Input::ReportTouch(8, false, {310, 410});
    Step();
    EXPECT_EQ(Pointer(), (Edges{false, true, false}))
        << "a second finger lifting does not release the pointer";
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(110, 210));
    EXPECT_EQ(Input::TouchCount(), 1);
    Input::ReportTouch(7, false, {110, 210});
    Step();
    // The mouse button was reported down and not up again, yet the pointer comes up with the
    // finger instead of passing to the mouse.
    EXPECT_EQ(Pointer(), (Edges{false, false, true}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MultiTouchSwitchReportsOnlyTheFirstFinger) {
    Input::SetMultiTouchEnabled(false);
    Input::ReportTouch(1, true, {10, 10});
    Input::ReportTouch(2, true, {50, 50});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).id, 1);
    // The lift of an ignored finger has to be ignored as well, or it would release the pointer
    // that finger 1 still holds.
    Input::ReportTouch(2, false, {50, 50});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetPointer());

    Input::SetMultiTouchEnabled(true);
    Input::ReportTouch(3, true, {70, 70});
    Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    // No Step follows: the switch drops finger 3 at once, not on the next frame.
    Input::SetMultiTouchEnabled(false);
    ASSERT_EQ(Input::TouchCount(), 1) << "switching off drops all but the primary finger";
    EXPECT_EQ(Input::GetTouch(0).id, 1);
}

TEST_F(InputTest, NamedAxesFromKeysStickAndVirtualValues) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        glm::vec2 stick;
        float virtualH;
        float horizontal, vertical;
    };
    // The diagonal stick {1, 1} has length 1.414 and is expected as 1 / 1.414 = 0.7071 on both
    // axes, so its length is limited to 1, not each axis by itself. Where sources disagree, the
    // value farther from zero is taken, not the sum: D with a virtual -0.4 gives 1, not 0.6.
    const std::vector<Case> cases = {
        {"nothing", {}, {0, 0}, 0, 0, 0},
        {"D and W", {Key::D, Key::W}, {0, 0}, 0, 1, 1},
        {"arrows left and down", {Key::LeftArrow, Key::DownArrow}, {0, 0}, 0, -1, -1},
        {"opposite keys cancel", {Key::A, Key::D}, {0, 0}, 0, 0, 0},
        {"stick inside the dead zone", {}, {0.15f, -0.1f}, 0, 0, 0},
        {"stick full right, up", {}, {1, 1}, 0, 0.7071f, 0.7071f},
        {"virtual joystick alone", {}, {0, 0}, -0.4f, -0.4f, 0},
        {"the farthest source wins", {Key::D}, {0, 0}, -0.4f, 1, 0},
        {"virtual beats a smaller stick", {}, {0.5f, 0}, -0.9f, -0.9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the keys of the previous case. The host is not attached again here, so the loop
        // relies on Reset leaving the attachment in place.
        Input::Reset();
        for (Key k : c.keys) {
            Input::ReportKey(k, true);
        }
        Input::ReportLeftStick(c.stick);
        Input::SetVirtualAxis("Horizontal", c.virtualH);
        Step();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-3f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-3f);
    }
}

TEST_F(InputTest, StickOutsideTheDeadZoneIsRescaledToStartAtZero) {
    // Just past the edge of the dead zone the reading must be slightly above zero. Without
    // rescaling it would jump from 0 straight to StickDeadZone + 0.01. A full push must still
    // reach 1, which the second report checks.
    Input::ReportLeftStick({Input::StickDeadZone + 0.01f, 0});
    EXPECT_GT(Input::LeftStick().x, 0);
    EXPECT_LT(Input::LeftStick().x, 0.05f);
    Input::ReportLeftStick({-1, 0});
    EXPECT_FLOAT_EQ(Input::LeftStick().x, -1);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Setting a value makes the unknown name readable without a frame in between; 2.5 comes back
    // as 1.
    Input::SetVirtualAxis("Jump", 2.5f);
    EXPECT_EQ(Input::GetAxis("Jump"), 1) << "values are clamped to [-1, 1]";
}

TEST_F(InputTest, FocusLossReleasesEverythingHeld) {
    Input::ReportKey(Key::W, true);
    Input::ReportMouseButton(0, true, {1, 1});
    Step();
    // No release is reported for W or the mouse button. Losing focus has to produce the up edges
    // itself, so that game code waiting for a release still gets one.
    Input::ReportFocusLost();
    Step();
    EXPECT_EQ(KeyEdges(Key::W), (Edges{false, false, true}));
    EXPECT_EQ(Pointer(), (Edges{false, false, true}));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputTest, GamepadButtonsAndUnplugging) {
    EXPECT_FALSE(Input::GamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South)) << "no pad reads as nothing pressed";
    Input::ReportGamepadConnected(true);
    Input::ReportGamepadButton(GamepadButton::South, true);
    Input::ReportLeftStick({0, -1});
    Step();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    // South is still down and the stick still pushed when the pad goes. The disconnect alone must
    // release the button, with its up edge, and bring the axis back to 0.
    Input::ReportGamepadConnected(false);
    Step();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputTest, OutOfRangeQueriesAreHarmless) {
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetKey(Key::Count));
    EXPECT_EQ(Input::GetTouch(3).id, 0);
    // Reports with a button or key that does not exist must be harmless when they arrive and also
    // when the next frame takes them in, hence the Step.
    Input::ReportMouseButton(9, true, {0, 0});
    Input::ReportKey(Key::None, true);
    Step();
    EXPECT_FALSE(Input::GetPointer());
}

} // namespace
