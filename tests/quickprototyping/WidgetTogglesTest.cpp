// The toggles that act on a click without a stored setting, the picture toggle and the
// shadow that holds its direction.

#include "WidgetFixture.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiImage.h"
#include "quickprototyping/ImageToggle.h"
#include "quickprototyping/SfxToggle.h"
#include "quickprototyping/ShadowLocker.h"
#include "quickprototyping/VibroToggle.h"

#include <glm/gtc/quaternion.hpp>

namespace WidgetTest {

using namespace QuickPrototyping::UI;
using QuickPrototyping::UI::Utils::ShadowLocker;

namespace {

// Launch runs after the base constructor has installed the settings, the vibration client and the
// scene source, so the services it creates find them in place. Each test body then starts with the
// managers already running.
class Widgets : public WidgetFixture {
protected:
    Widgets() { Launch(); }
};

// One state of the Toggle beside the component under test, and whether a click should have an
// effect in that state.
struct ClickCase {
    const char* name;
    bool interactable;
    bool toggleEnabled;
    bool acts;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickToggles : public Widgets, public ::testing::WithParamInterface<ClickCase> {
protected:
    // Gives an active object carrying just the Toggle; each test adds its own component
    // afterwards. Click skips a disabled component but still calls the other enabled handlers on
    // the object, so the disabled row does not silence the whole object.
    Platform::SceneObject* Make() {
        auto* o = Ui("Toggle");
        auto* toggle = o->AddComponent<Platform::Toggle>();
        toggle->SetInteractable(GetParam().interactable);
        toggle->SetEnabled(GetParam().toggleEnabled);
        return o;
    }
};

TEST_P(ClickToggles, TheSoundToggleClicksOnlyWhenTheToggleTakesTheClick) {
    auto clip = Clip("tick");
    auto* o = Make();
    // The object stays inactive while the component is added and its clip assigned, so it first
    // becomes active with the clip already set.
    o->SetActive(false);
    auto* sfx = o->AddComponent<SfxToggle>();
    Field<std::shared_ptr<Platform::AudioClip>>(*sfx, "_audioClip") = clip;
    o->SetActive(true);
    Click(o);
    // The clip lasts half a second and no frame is stepped after the click, so a stream that was
    // started is still there to count. The same clip pointer must be used for the field and the
    // lookup.
    EXPECT_EQ(StreamsPlaying(clip), GetParam().acts ? 1u : 0u);
}

TEST_P(ClickToggles, TheVibrationToggleVibratesOnlyWhenTheToggleTakesTheClick) {
    auto* o = Make();
    o->AddComponent<VibroToggle>();
    Click(o);
    // The log holds every pattern since the launch, so the empty list also shows that start-up and
    // adding the component cause no vibration.
    EXPECT_EQ(Vibrations(),
              GetParam().acts ? std::vector<std::string>{"MediumImpact"} : std::vector<std::string>{});
}

// Each refusing row switches off one condition and leaves the other on, so a failure tells which
// of the two is ignored.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickToggles,
                         ::testing::Values(ClickCase{"Taken", true, true, true},
                                           ClickCase{"NotInteractable", false, true, false},
                                           ClickCase{"ToggleDisabled", true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

class PictureToggle : public Widgets {
protected:
    // Both pictures are built alike; the assertions compare pointers, so what matters is that they
    // are two separate sprites.
    std::shared_ptr<Platform::Sprite> on =
        Platform::Sprite::Create(std::make_shared<Platform::Texture2D>(4, 4));
    std::shared_ptr<Platform::Sprite> off =
        Platform::Sprite::Create(std::make_shared<Platform::Texture2D>(4, 4));

    // Adds the component with both sprites set before it first becomes active. An image or toggle
    // it should work with has to be on the object before this call.
    ImageToggle* Make(Platform::SceneObject* o) {
        o->SetActive(false);
        auto* picture = o->AddComponent<ImageToggle>();
        Field<std::shared_ptr<Platform::Sprite>>(*picture, "_onSprite") = on;
        Field<std::shared_ptr<Platform::Sprite>>(*picture, "_offSprite") = off;
        o->SetActive(true);
        return picture;
    }
};

TEST_F(PictureToggle, ShowsThePictureOfTheToggleStateAndCatchesUpWhenEnabled) {
    auto* o = Ui("Toggle");
    auto* image = o->AddComponent<Platform::UiImage>();
    auto* toggle = o->AddComponent<Platform::Toggle>();
    auto* picture = Make(o);
    // Nothing has set the toggle yet: the first picture comes from activation alone, with a new
    // toggle starting in the on state.
    EXPECT_EQ(image->GetSprite(), on);
    toggle->SetIsOn(false);
    EXPECT_EQ(image->GetSprite(), off);
    // While the component is disabled the toggle goes back on, yet the image keeps the off sprite.
    // Enabling must read the current state, because no further change arrives to correct the
    // picture.
    picture->SetEnabled(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(image->GetSprite(), off);
    picture->SetEnabled(true);
    EXPECT_EQ(image->GetSprite(), on);
}

TEST_F(PictureToggle, WithoutAnyImageItDoesNothing) {
    auto* o = Ui("Toggle");
    auto* toggle = o->AddComponent<Platform::Toggle>();
    Make(o);
    // Changing the state makes the component react with no image to write to; the frame gives
    // later work a chance to log an error too.
    toggle->SetIsOn(false);
    Frames(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// The expected distance is in the object's own turned axes, which is why it changes with the turn
// while the direction on screen stays put.
struct ShadowCase {
    const char* name;
    bool overrideDistance;
    float turnDegrees; // about the view axis, after creation
    glm::vec2 expected;
};
void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}

class LockedShadow : public Widgets, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(LockedShadow, KeepsItsDirectionOnScreen) {
    auto* o = Ui("Gear");
    o->SetActive(false);
    auto* shadow = o->AddComponent<Platform::Shadow>();
    // The authored distance has to be in place before activation, as the rows without an override
    // expect it to be the direction that is kept.
    shadow->SetEffectDistance({4, 0});
    auto* locker = o->AddComponent<ShadowLocker>();
    Field<bool>(*locker, "_overrideEffectDistance") = GetParam().overrideDistance;
    o->SetActive(true);
    o->GetTransform()->SetEulerAngles({0, 0, GetParam().turnDegrees});
    Frames(1);
    EXPECT_NEAR(shadow->EffectDistance().x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(shadow->EffectDistance().y, GetParam().expected.y, 1e-4f);
}

// A quarter turn is undone by mapping (x, y) to (y, -x): (4, 0) becomes (0, -4) and (3, -5)
// becomes (-5, -3). The test never assigns (3, -5); it is the override distance the component has
// by default.
INSTANTIATE_TEST_SUITE_P(Turns, LockedShadow,
                         ::testing::Values(ShadowCase{"UnturnedAsAuthored", false, 0, {4, 0}},
                                           ShadowCase{"UnturnedOverridden", true, 0, {3, -5}},
                                           ShadowCase{"QuarterTurnTurnsBack", false, 90, {0, -4}},
                                           ShadowCase{"OverriddenQuarterTurn", true, 90, {-5, -3}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Widgets, AShadowFollowsTheTrackedObjectWithItsOffset) {
    auto* tracked = Ui("Wheel");
    auto* o = Ui("Label");
    o->SetActive(false);
    auto* shadow = o->AddComponent<Platform::Shadow>();
    shadow->SetEffectDistance({4, 0});
    auto* locker = o->AddComponent<ShadowLocker>();
    Field<bool>(*locker, "_overrideTrackedObject") = true;
    Field<Platform::Ref<Platform::Transform>>(*locker, "_trackedObject") = tracked->GetTransform();
    Field<glm::vec3>(*locker, "_rotationOffset") = {0, 0, 30};
    o->SetActive(true);
    o->GetTransform()->SetEulerAngles({0, 0, 45}); // its own turn is not followed
    tracked->GetTransform()->SetEulerAngles({0, 0, 180});
    Frames(1);
    // Undoing the wheel's half turn takes (4, 0) to (-4, 0). Following the label's own 45 degrees
    // would give about (2.83, -2.83) instead.
    EXPECT_NEAR(shadow->EffectDistance().x, -4, 1e-4f);
    EXPECT_NEAR(shadow->EffectDistance().y, 0, 1e-4f);
}

} // namespace
} // namespace WidgetTest
