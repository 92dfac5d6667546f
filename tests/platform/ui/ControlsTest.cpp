/*
 * Drives toggles and sliders through simulated pointer input, direct setters, calls looked up by
 * name and tweens, then checks their state, look and change reports. The screen is 1080 x 1920 and
 * the controls sit at its centre, so the pointer positions below are pixels around (540, 960).
 * Each factory wires the parts first and subscribes last, which keeps set-up out of the recorded
 * lists.
 */
#include "UiFixture.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/UiTypes.h"

#include <vector>

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

// Builds the controls and keeps what they report. The subscriptions capture this, so the fixture
// has to be alive whenever a control raises its event.
class ControlsTest : public UiFixture {
protected:
    Toggle* MakeToggle() {
        UiImage* box = Panel("Toggle", Root(), {0, 0}, {100, 100});
        auto* toggle = box->GetSceneObject()->AddComponent<Toggle>();
        mark = Panel("Mark", box->GetTransform(), {0, 0}, {60, 60});
        toggle->SetMark(mark);
        toggle->OnValueChanged().Subscribe([this](bool on) { toggled.push_back(on); });
        return toggle;
    }
    Slider* MakeSlider() {
        UiImage* back = Panel("Slider", Root(), {0, 0}, {400, 40});
        auto* slider = back->GetSceneObject()->AddComponent<Slider>();
        auto* area = Element("Fill Area", back->GetTransform(), {0, 0}, {0, 0});
        // The area stretches over the whole bar. The fill inside starts with no width, both x
        // anchors at 0, and takes the area's full height.
        area->SetRect({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        auto* fill = Element("Fill", area, {0, 0}, {0, 0});
        fill->SetRect({0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        fill->GetSceneObject()->AddComponent<UiImage>();
        slider->SetFillRect(fill);
        slider->OnValueChanged().Subscribe([this](float v) { values.push_back(v); });
        return slider;
    }

    // Null until MakeToggle runs.
    UiImage* mark = nullptr;
    std::vector<bool> toggled;
    std::vector<float> values;
};

TEST_F(ControlsTest, AToggleFlipsOnClicksAndReportsEachChange) {
    Toggle* toggle = MakeToggle();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(mark->Tint().a, 1);
    Tap({540, 960});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(mark->Tint().a, 0) << "the mark hides while off";
    // Already off, so this reports nothing; the silent setter then turns it on for the checks that
    // follow, leaving the tap's false as the only entry.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggled, std::vector<bool>{false}) << "only real changes are reported";

    toggle->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn()) << "not interactable: clicks change nothing";
    // Restored so that the next tap is stopped by the disabled state alone.
    toggle->SetInteractable(true);
    toggle->SetEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn()) << "disabled: clicks change nothing";
}

TEST_F(ControlsTest, AuthoredCallsCanSetToggleAndSlider) {
    // The lookups by name below depend on this registration.
    UiTypes::Register();
    Toggle* toggle = MakeToggle();
    Slider* slider = MakeSlider();
    const TypeRegistry::Method* setIsOn = TypeRegistry::FindMethodFor(*toggle, "Toggle", "SetIsOn");
    const TypeRegistry::Method* setValue = TypeRegistry::FindMethodFor(*slider, "Slider", "SetValue");
    ASSERT_TRUE(setIsOn && setValue);
    (*setIsOn)(*toggle, {false});
    (*setValue)(*slider, {0.25});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    ASSERT_NE(TypeRegistry::FindMethodFor(*toggle, "Selectable", "SetInteractable"), nullptr)
        << "a base class method reaches every control";
}

TEST_F(ControlsTest, SliderValuesAreClampedAndRoundedAsTold) {
    // set goes in; value and normalized come out. 3.6 rounds to 4 of 10, hence 0.4. An empty range
    // 2..2 gives 0 rather than dividing by zero, a reversed 10..0 gives 10 for 12, and NaN ends up
    // at the minimum.
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value;
        float normalized;
    } cases[] = {
        {0, 1, false, 0.3f, 0.3f, 0.3f}, {0, 1, false, -0.5f, 0, 0}, {0, 1, false, 7, 1, 1},
        {0, 10, true, 3.6f, 4, 0.4f},    {-5, 5, false, 0, 0, 0.5f}, {2, 2, false, 9, 2, 0},
        {10, 0, false, 12, 10, 0},       {0, 1, false, NAN, 0, 0},
    };
    Slider* slider = MakeSlider();
    for (const Case& c : cases) {
        // One slider serves the whole table, so each row sets rounding and range before the value
        // that depends on them.
        slider->SetWholeNumbers(c.whole);
        slider->SetRange(c.min, c.max);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.normalized)
            << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(ControlsTest, TheFillSpansUpToTheValueAndPointerSetsIt) {
    Slider* slider = MakeSlider();
    slider->SetValue(0.25f);
    Frame();
    UiRect fill = slider->FillRect()->WorldRect();
    // The bar is 400 wide around 540, so it runs from 340 to 740, and a quarter fills up to 440.
    EXPECT_NEAR(fill.min.x, 340, 0.01f);
    EXPECT_NEAR(fill.max.x, 440, 0.01f);
    // Drops the report from SetValue, leaving the press and the drag as the two counted below.
    values.clear();

    Press({640, 960});
    // (640 - 340) / 400 = 0.75.
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    MoveTo({1000, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 1) << "dragged past the end";
    Release({1000, 960});
    EXPECT_EQ(values.size(), 2u);

    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetValue(0.25f);
    fill = slider->FillRect()->WorldRect();
    // Read without another frame: the fill now hangs from the right edge, and 740 - 100 = 640.
    EXPECT_NEAR(fill.min.x, 640, 0.01f);
    EXPECT_NEAR(fill.max.x, 740, 0.01f);
}

TEST_F(ControlsTest, InterfaceTweensDriveFillSliderSizeAndAlpha) {
    UiImage* image = Panel("Reload", Root(), {0, 0}, {100, 100});
    image->SetFillAmount(0);
    Slider* slider = MakeSlider();
    auto* panel = Element("Panel", Root(), {0, 0}, {100, 100});
    UiTweens::FillAmount(image, 1, 0.5f).SetEase(Ease::Linear);
    UiTweens::Value(slider, 0.8f, 0.5f);
    UiTweens::SizeDelta(panel, {0, 0}, 0.5f);
    UiTweens::Fade(image, 0.25f, 0.5f);
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    // Fifteen frames cover about half of the 0.5 s. Only this tween is checked midway, as the one
    // given a linear ease.
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.02f);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    EXPECT_EQ(panel->SizeDelta(), glm::vec2(0));
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.25f);

    UiTweens::FillAmount(image, 0, 1);
    // Destroyed with its tween still running, whose next step would otherwise write to a dead
    // image.
    SceneObject::DestroyImmediate(image->GetSceneObject());
    Frame(); // the tween goes with its image
}

} // namespace
