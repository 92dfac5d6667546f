/*
 * Checks that a type can be made by its registered name and that its authored fields come back
 * under the expected names in the expected order. Each case registers the types, asks
 * AuthoredFieldNames for the fields of one type name and compares the two lists whole. A field
 * that is renamed, added, dropped or moved in a listed type therefore fails that type's case, and
 * the table has to change along with it.
 */
#include "WidgetFixture.h"

#include "quickprototyping/QuickPrototypingTypes.h"
#include "tests/platform/AuthoredFieldNames.h"

namespace WidgetTest {

namespace {

struct TypeCase {
    const char* type;
    // An empty list is an expectation too: the type must exist and name no authored field.
    std::vector<std::string> fields; // the authored fields content names, in order
};
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.type;
}

class WidgetTypes : public WidgetFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(WidgetTypes, ContentCanMakeEachTypeAndNameItsAuthoredFieldsInOrder) {
    // Registration is repeated in each case, so a case also passes when it is run alone.
    QuickPrototyping::QuickPrototypingTypes::Register();
    EXPECT_EQ(AuthoredFieldNames(GetParam().type), GetParam().fields);
}

// Names are compared as exact strings, so "_tweenSettigns" has to keep this spelling here as long
// as the type registers it that way. The type name doubles as the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    EveryType, WidgetTypes,
    ::testing::Values(
        TypeCase{"RotateAnimation", {"_endRotation", "_rotateMode", "_tweenSettigns"}},
        TypeCase{"ScaleUpDownAnimation", {"_additionalSize", "_scaleUpSettings", "_scaleDownSettings"}},
        TypeCase{"ButtonAnimationTrigger", {}}, TypeCase{"ToggleAnimationTrigger", {}},
        TypeCase{"OpenURLButton", {"_url"}}, TypeCase{"QuitButton", {}},
        TypeCase{"SfxButton", {"_audioClip", "_volume", "_pitch"}},
        TypeCase{"SwitchSceneButton", {"_sceneName", "_async"}}, TypeCase{"VibroButton", {"_vibroType"}},
        TypeCase{"SimpleSettingsButton",
                 {"_openClip",
                  "_openVolume",
                  "_openPitch",
                  "_closeClip",
                  "_closeVolume",
                  "_closePitch",
                  "_gearClickAnimation",
                  "_gearOpenAnimation",
                  "_gearCloseAnimation",
                  "_backgroundRt",
                  "_backgroundScaleUpDuration",
                  "_backgroundScaleUpEase",
                  "_backgroundScaleDownDuration",
                  "_backgroundScaleDownEase",
                  "_elementScaleDownDuration",
                  "_elementScaleDownEase",
                  "_elementScaleUpDuration",
                  "_elementScaleUpEase",
                  "_cascadeScaleUpDelay",
                  "_cascadeScaleDownDelay"}},
        TypeCase{"ImageToggle", {"_targetImage", "_onSprite", "_offSprite"}}, TypeCase{"MusicToggle", {}},
        TypeCase{"SoundToggle", {}}, TypeCase{"VibrationToggle", {}},
        TypeCase{"SfxToggle", {"_audioClip", "_volume", "_pitch"}}, TypeCase{"VibroToggle", {"_vibroType"}},
        TypeCase{"ShadowLocker",
                 {"_overrideEffectDistance", "_effectDistance", "_overrideTrackedObject", "_trackedObject",
                  "_useLocalRotation", "_rotationOffset"}}),
    [](const auto& param) { return std::string(param.param.type); });

} // namespace
} // namespace WidgetTest
