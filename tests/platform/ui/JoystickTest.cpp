/*
 * Presses, drags and releases a simulated finger on a floating joystick and reads the result from
 * the Horizontal and Vertical input axes. A press inside the stick's area shows the base under the
 * finger, moves shift the knob and set the axes, and a release or deactivation returns them to
 * zero. Offsets are divided by the radius, 100 canvas units, which equal pixels only at the 1080 x
 * 1920 reference size.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/FloatingJoystick.h"

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: the elements below hang from Root().
        UiFixture::SetUp();
        auto* area = Element("Joystick", Root(), {0, 0}, {0, 0});
        area->SetRect({0, 0}, {1, 0.5f}, {.5f, .5f}, {0, 0}, {0, 0}); // the lower half of the screen
        base = Element("Base", area, {0, 0}, {200, 200});
        base->GetSceneObject()->AddComponent<UiImage>();
        // A child of the base, so its anchored position is the offset from the base's centre.
        knob = Element("Knob", base, {0, 0}, {80, 80});
        knob->GetSceneObject()->AddComponent<UiImage>();
        stick = area->GetSceneObject()->AddComponent<FloatingJoystick>();
        stick->SetBase(base);
        stick->SetKnob(knob);
        stick->SetRadius(100);
    }

    static glm::vec2 Axes() { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }

    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;
    FloatingJoystick* stick = nullptr;
};

TEST_F(JoystickTest, DragsGiveAxesWithDeadZoneAndClamping) {
    // The dead zone ends at a tenth of the radius: 9.9 gives 0 and 10 gives 0.1, with no
    // rescaling, while the knob follows the finger even inside it. Beyond the radius the direction
    // is kept: (300, 400) has length 500, so the axes are (0.6, 0.8) and the knob stops at (60,
    // 80). (-70, 70) is about 99 long and passes unchanged.
    struct Case {
        glm::vec2 drag; // pixels from where the finger came down
        glm::vec2 axes;
        glm::vec2 knob; // canvas units from the base's centre
    } cases[] = {
        {{5, 0}, {0, 0}, {5, 0}},         {{9.9f, 0}, {0, 0}, {9.9f, 0}},
        {{10, 0}, {0.1f, 0}, {10, 0}},    {{50, 0}, {0.5f, 0}, {50, 0}},
        {{0, -80}, {0, -0.8f}, {0, -80}}, {{300, 400}, {0.6f, 0.8f}, {60, 80}},
        {{-100, 0}, {-1, 0}, {-100, 0}},  {{-70, 70}, {-0.7f, 0.7f}, {-70, 70}},
    };
    glm::vec2 start{300, 400};
    EXPECT_FALSE(base->GetSceneObject()->ActiveSelf()) << "hidden until a finger comes down";
    Press(start);
    ASSERT_TRUE(stick->IsHeld());
    EXPECT_TRUE(base->GetSceneObject()->ActiveSelf());
    EXPECT_NEAR(base->WorldRect().Center().x, start.x, 0.01f);
    EXPECT_NEAR(base->WorldRect().Center().y, start.y, 0.01f);
    for (const Case& c : cases) {
        // Measured from start, not from the previous row, so the drags do not add up.
        MoveTo(start + c.drag);
        glm::vec2 axes = Axes();
        EXPECT_NEAR(axes.x, c.axes.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(axes.y, c.axes.y, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(knob->AnchoredPosition().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob->AnchoredPosition().y, c.knob.y, 1e-3f);
    }
    Release(start + glm::vec2(-100, 0));
    EXPECT_EQ(Axes(), glm::vec2(0)) << "letting go returns to zero";
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_FALSE(base->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(0));
}

TEST_F(JoystickTest, TheRadiusIsInCanvasUnitsAtEveryWindowSize) {
    Screen::SetSize(540, 960);
    // Lets the canvas take on its new scale before the press.
    Frame();
    Press({100, 100});
    MoveTo({125, 100}); // 25 pixels are 50 canvas units at half scale
    EXPECT_NEAR(Axes().x, 0.5f, 1e-4f);
    Release({125, 100});
}

TEST_F(JoystickTest, PressesOnOtherElementsOrOutsideItsAreaNeverReachIt) {
    // Centred on pixel (540, 360), inside the stick's lower half, and created after the stick, so
    // it lies in front and catches the press.
    UiImage* button = Panel("Button", Root(), {0, -600}, {200, 100});
    button->GetSceneObject()->AddComponent<Button>();
    Press({540, 360});
    MoveTo({640, 360});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(Axes(), glm::vec2(0));
    Release({640, 360});

    Press({540, 1500}); // the upper half is not its area
    MoveTo({640, 1500});
    EXPECT_FALSE(stick->IsHeld());
    Release({640, 1500});

    button->SetRaycastTarget(false);
    Press({540, 360});
    EXPECT_TRUE(stick->IsHeld()) << "an element that does not catch the pointer does not shield it";
    Release({540, 360});
}

TEST_F(JoystickTest, ItMergesWithKeysAndLetsGoWhenItGoesAway) {
    Press({300, 400});
    MoveTo({250, 400});
    EXPECT_NEAR(Axes().x, -0.5f, 1e-4f);
    // D pushes Horizontal to 1; adding the two sources would give 0.5 instead.
    Input::ReportKey(Key::D, true);
    Frame();
    EXPECT_NEAR(Axes().x, 1, 1e-4f) << "the source pushed farthest wins";
    Input::ReportKey(Key::D, false);
    Frame();
    EXPECT_NEAR(Axes().x, -0.5f, 1e-4f);

    stick->GetSceneObject()->SetActive(false);
    // Checked without a frame in between, so the axes have to clear during the deactivation.
    EXPECT_EQ(Axes(), glm::vec2(0)) << "a stick that goes away while held lets go";
    stick->GetSceneObject()->SetActive(true);
    // The finger is still down, yet a move alone must not take hold again.
    MoveTo({200, 400});
    EXPECT_EQ(Axes(), glm::vec2(0)) << "the old press does not come back";
    Release({200, 400});
}

} // namespace
