/*
 * Checks that show and hide animations move the right property at the right frame and report their
 * status only on completion. Fade, move, rotation and scale are each described by a table row of
 * functions and expected values, so the same test bodies run over several kinds. A test builds an
 * element, calls Hide or Show, steps a counted number of frames and compares the property and the
 * status. Further tests cover interrupted tweens, a paused clock, elements that were never active,
 * missing components and destruction during play.
 */
#include "SmartUIFixture.h"

#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "smartui/BaseElement_SUI.h"
#include "smartui/FadeElement_SUI.h"
#include "smartui/RectMoveElement_SUI.h"
#include "smartui/RotationElement_SUI.h"
#include "smartui/ScaleElement_SUI.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <ostream>

namespace SmartUITest {

using Platform::Ease;
using Platform::SceneObject;
using SmartUI::BaseElement_SUI;
using SmartUI::ElementStatus_SUI;

namespace {

// Every element here plays linearly for half a second after a quarter-second show
// delay, so mid-way values are plain averages.
void Timing(BaseElement_SUI& e) {
    // The frame counts below rest on these values: two frames pass the delay and four play the
    // tween, so a hide, which has no delay, ends after four frames and a show after six.
    Field<float>(e, "_showDelay") = 0.25f;
    Field<float>(e, "_duration") = 0.5f;
}

// One kind of element: how to put it on an object, how to read the property it
// animates, and that property's value at the show start, at rest and hidden.
struct KindCase {
    // All values are vec3 so that one comparison serves every kind; a single-number property fills
    // one component and leaves the others zero on both sides.
    const char* name;
    std::function<BaseElement_SUI*(SceneObject&)> add;
    std::function<glm::vec3(SceneObject&)> read;
    glm::vec3 showStart, shown, hidden;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

BaseElement_SUI* AddFade(SceneObject& o) {
    // The group goes on first so that the fade finds it; without one the element adds its own and
    // logs a warning.
    o.AddComponent<Platform::CanvasGroup>();
    auto* e = o.AddComponent<SmartUI::FadeElement_SUI>();
    Timing(*e);
    Field<Ease>(*e, "_easy") = Ease::Linear;
    return e;
}
glm::vec3 ReadAlpha(SceneObject& o) {
    return {o.GetComponent<Platform::CanvasGroup>()->Alpha(), 0, 0};
}

constexpr glm::vec2 Rest{100, 50};
BaseElement_SUI* AddMove(SceneObject& o) {
    // The position must be set before the element is added, since the element takes its rest value
    // from the transform. The offsets count from that rest: the show starts at (100, 50 - 400) =
    // (100, -350) and the hide ends at (100 + 300, 50) = (400, 50).
    o.GetTransform()->SetLocalPosition(glm::vec3(Rest, 0));
    auto* e = o.AddComponent<SmartUI::RectMoveElement_SUI>();
    Timing(*e);
    Field<glm::vec2>(*e, "_showOffset") = {0, -400};
    Field<glm::vec2>(*e, "_hideOffset") = {300, 0};
    Field<Ease>(*e, "_showEasy") = Ease::Linear;
    Field<Ease>(*e, "_hideEasy") = Ease::Linear;
    return e;
}
glm::vec3 ReadPosition(SceneObject& o) {
    return o.GetTransform()->LocalPosition();
}

constexpr float RestZ = 10;
BaseElement_SUI* AddRotation(SceneObject& o) {
    // Set before the element is added, for the same reason as the move's position. The show starts
    // at 10 + 80 = 90 degrees and the hide ends at 10 + 120 = 130, so the angles read back never
    // come near the wrap at 360.
    o.GetTransform()->SetLocalEulerAngles({0, 0, RestZ});
    auto* e = o.AddComponent<SmartUI::RotationElement_SUI>();
    Timing(*e);
    Field<float>(*e, "_showRotateZOffset") = 80;
    Field<float>(*e, "_hideRotateZOffset") = 120;
    // Fields are found by their exact text, and the spelling of the easing names differs from one
    // element to another and even within this one.
    Field<Ease>(*e, "_showEasy") = Ease::Linear;
    Field<Ease>(*e, "_hideEase") = Ease::Linear;
    return e;
}
glm::vec3 ReadZ(SceneObject& o) {
    return {0, 0, o.GetTransform()->LocalEulerAngles().z};
}

// Unlike the move and the rotation, this kind uses absolute scales rather than offsets, so no rest
// value is set up here; the shown scale is the untouched (1, 1, 1).
BaseElement_SUI* AddScale(SceneObject& o) {
    auto* e = o.AddComponent<SmartUI::ScaleElement_SUI>();
    Timing(*e);
    Field<Ease>(*e, "_showEase") = Ease::Linear;
    Field<Ease>(*e, "_hideEase") = Ease::Linear;
    Field<glm::vec3>(*e, "_showStartScale") = glm::vec3(0.5f);
    return e; // the hide end keeps its default, (0, 0, 0)
}
glm::vec3 ReadScale(SceneObject& o) {
    return o.GetTransform()->LocalScale();
}

const KindCase Fade{"Fade", AddFade, ReadAlpha, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
const KindCase Move{"Move", AddMove, ReadPosition, {100, -350, 0}, {100, 50, 0}, {400, 50, 0}};
const KindCase Rotation{"Rotation", AddRotation, ReadZ, {0, 0, 90}, {0, 0, 10}, {0, 0, 130}};
const KindCase Scale{"Scale", AddScale, ReadScale, glm::vec3(0.5f), glm::vec3(1), glm::vec3(0)};

// The tolerance absorbs float rounding in the tweens and in angles read back from a rotation.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* when) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << when << ", component " << i;
    }
}

std::string CaseName(const ::testing::TestParamInfo<KindCase>& param) {
    return param.param.name;
}

} // namespace

class ElementKinds : public SmartUIFixture, public ::testing::WithParamInterface<KindCase> {};

// Walks one element through a full hide and a full show. The hide comes first so that it has to
// start from the rest value with no earlier show to set it.
TEST_P(ElementKinds, HideFromRestThenShowFromTheStartValueAfterTheDelay) {
    const KindCase& k = GetParam();
    SceneObject* o = Ui("Element");
    BaseElement_SUI* e = k.add(*o);

    e->Hide();
    Frames(2);
    // The move, for example, must be at (250, 50) here, the average of (100, 50) and (400, 50).
    ExpectNear(k.read(*o), (k.shown + k.hidden) * 0.5f, "half-way through hiding, from the rest value");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Shown) << "the status changes only when the hide completes";
    Frames(2);
    ExpectNear(k.read(*o), k.hidden, "hidden");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden);

    e->Show();
    // No frame has run since Show: the start value is written by the call itself, so the element
    // does not linger in its hidden pose during the delay.
    ExpectNear(k.read(*o), k.showStart, "at once on Show");
    Frames(2);
    ExpectNear(k.read(*o), k.showStart, "held through the show delay");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden);
    Frames(2);
    // Four frames after Show, two of them spent on the delay. The rotation is at (90 + 10) / 2 =
    // 50 degrees.
    ExpectNear(k.read(*o), (k.showStart + k.shown) * 0.5f, "half-way through showing");
    Frames(2);
    ExpectNear(k.read(*o), k.shown, "shown");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Shown);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ElementKinds, ::testing::Values(Fade, Move, Rotation, Scale), CaseName);

using ElementInterruptions = SmartUIFixture;

TEST_F(ElementInterruptions, AReplacedTweenStopsWhereItIsAndNeverReportsItsStatus) {
    SceneObject* o = Ui("Element");
    BaseElement_SUI* e = AddMove(*o);
    e->Hide();
    // A completed hide first, so that a status of Hidden later on can only mean that nothing has
    // changed it since.
    Frames(4);
    ASSERT_EQ(e->Status(), ElementStatus_SUI::Hidden);

    e->Show();
    Frames(4); // past the delay, half-way in
    glm::vec3 halfShown = ReadPosition(*o);
    ExpectNear(halfShown, {100, -150, 0}, "half-way through showing");
    e->Hide();
    ExpectNear(ReadPosition(*o), halfShown, "a hide starts from where the show stopped");
    Frames(2);
    // The new hide takes its full half second from the point of interruption: from (100, -150) to
    // (400, 50), two frames reach (250, -50).
    ExpectNear(ReadPosition(*o), (halfShown + Move.hidden) * 0.5f, "half-way from there to hidden");
    // Six frames have now passed since Show, just when that show would have finished, so a
    // surviving tween would have turned the status to Shown here.
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden) << "the killed show never completed";

    e->Show();
    ExpectNear(ReadPosition(*o), Move.showStart, "a show jumps to its start value even mid-hide");
    // The interrupted hide had two frames left and would have ended within these six; the final
    // position and status show that it no longer acts.
    Frames(6);
    ExpectNear(ReadPosition(*o), Move.shown, "shown");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Shown);
}

struct ClockCase {
    const char* name;
    bool unscaledTime;
    bool reachesHidden;
};
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class ElementClock : public SmartUIFixture, public ::testing::WithParamInterface<ClockCase> {};

// With a time scale of zero, frames still pass but scaled time stands still. Eight frames are more
// than a whole hide or a whole show needs on the unscaled clock.
TEST_P(ElementClock, OnlyUnscaledElementsPlayWhileTheGameIsPaused) {
    SceneObject* o = Ui("Element");
    BaseElement_SUI* e = AddScale(*o);
    Field<bool>(*e, "_unscaledTime") = GetParam().unscaledTime;
    Platform::Time::SetTimeScale(0);
    e->Hide();
    Frames(8);
    EXPECT_EQ(e->Status() == ElementStatus_SUI::Hidden, GetParam().reachesHidden);
    e->Show();
    Frames(8);
    // Show writes its start scale even on the stopped clock, so the scaled element stays at 0.5,
    // stuck in its delay, while the unscaled one arrives at 1.
    ExpectNear(ReadScale(*o), GetParam().reachesHidden ? glm::vec3(1) : glm::vec3(0.5f),
               "after a show with its delay");
}

INSTANTIATE_TEST_SUITE_P(BothClocks, ElementClock,
                         ::testing::Values(ClockCase{"Unscaled", true, true},
                                           ClockCase{"Scaled", false, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& param) { return param.param.name; });

// Elements that take their references and rest values on first use, not only when
// their object first becomes active: a page drives inactive elements too.
class ElementFirstUse : public SmartUIFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ElementFirstUse, ANeverActiveElementHidesAndShowsAndKeepsItsAuthoredRest) {
    const KindCase& k = GetParam();
    SceneObject* parent = Ui("Page");
    SceneObject* o = Ui("Element", parent->GetTransform(), false);
    BaseElement_SUI* e = k.add(*o);
    // Guards the setup: had the element been created already, the test would no longer exercise
    // the first use by Hide.
    ASSERT_FALSE(e->IsAwoken());

    e->Hide();
    Frames(4);
    ExpectNear(k.read(*o), k.hidden, "hidden while never active");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden);

    o->SetActive(true); // its creation now must not take the hidden pose for its rest
    e->Show();
    Frames(6);
    // If activation recorded the rest again, the move would settle at its hidden (400, 50) instead
    // of (100, 50).
    ExpectNear(k.read(*o), k.shown, "shown at the authored rest");
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Shown);
}

// The kinds that fetch a reference or record a rest value.
INSTANTIATE_TEST_SUITE_P(KindsWithReferences, ElementFirstUse, ::testing::Values(Fade, Move, Rotation),
                         CaseName);

using ElementWithoutTween = SmartUIFixture;

TEST_F(ElementWithoutTween, APlainElementReachesItsStatusAtOnce) {
    auto* e = Ui("Plain")->AddComponent<BaseElement_SUI>();
    // A long delay that must not matter: no frame is stepped in this test, so both statuses have
    // to change inside the calls.
    Field<float>(*e, "_showDelay") = 1;
    e->Hide();
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden);
    e->Show();
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Shown);
}

TEST_F(ElementWithoutTween, AMoveElementWithoutARectangleSaysSoAndStillReachesItsStatus) {
    // A plain SceneObject has no RectTransform. The error is expected as soon as the component is
    // added, before any Hide or Show.
    auto* e = SceneObject::Create("NotUi")->AddComponent<SmartUI::RectMoveElement_SUI>();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "RectMoveElement_SUI on 'NotUi': its object has no RectTransform; it shows and "
                             "hides without moving."));
    e->Hide();
    EXPECT_EQ(e->Status(), ElementStatus_SUI::Hidden);
}

TEST_F(ElementWithoutTween, AFadeElementWithoutACanvasGroupIsGivenOne) {
    SceneObject* o = Ui("Fade");
    auto* e = o->AddComponent<SmartUI::FadeElement_SUI>();
    ASSERT_NE(o->GetComponent<Platform::CanvasGroup>(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "FadeElement_SUI on 'Fade': its object has no CanvasGroup; adding one."));
    // Shows that the added group is really the one being faded. The duration is the component's
    // default here, and four frames must cover it.
    e->Hide();
    Frames(4);
    EXPECT_EQ(o->GetComponent<Platform::CanvasGroup>()->Alpha(), 0);
}

TEST_F(ElementWithoutTween, DestroyingAnAnimatingElementEndsItsTween) {
    SceneObject* o = Ui("Element");
    BaseElement_SUI* e = AddScale(*o);
    e->Hide();
    Frames(2);
    glm::vec3 stopped = ReadScale(*o);
    // Only the component goes; the object remains and can still be read. The hide was half-way, so
    // a tween left running would take the scale to zero within the next four frames.
    SceneObject::DestroyImmediate(e);
    Frames(4);
    ExpectNear(ReadScale(*o), stopped, "the scale stays where the element left it");
}

} // namespace SmartUITest
