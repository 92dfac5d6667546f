// The gear button's panel: closed at creation, the cascade of its open and close, and
// the authored sizes the open gives back.

#include "WidgetFixture.h"

#include "quickprototyping/RotateAnimation.h"
#include "quickprototyping/SimpleSettingsButton.h"

namespace WidgetTest {

using QuickPrototyping::UI::RotateAnimation;
using QuickPrototyping::UI::SimpleSettingsButton;
using QuickPrototyping::UI::UITweenAnimation;

namespace {

constexpr glm::vec2 Zero{0, 0};

// A gear over a panel of three entries, the last with a label inside it, all with fixed
// sizes. Cascade steps are a quarter second with a linear ease, so frames land on them.
class SettingsPanel : public WidgetFixture {
protected:
    // Builds the hierarchy and authors the fields but leaves the gear inactive, so a test can
    // still change fields or add entries before it calls Create.
    SettingsPanel() {
        Launch();
        background = Rect(Ui("Background"));
        background->SetSizeDelta({200, 300});
        for (const char* name : {"Music", "Sound", "Vibration"}) {
            // The entries are children of the background and the label is a child of the last
            // entry. The cascades follow this tree, so the order of creation decides the timings
            // expected below.
            entries.push_back(Rect(Ui(name, background)));
            entries.back()->SetSizeDelta({180, 40});
        }
        label = Rect(Ui("Label", entries.back()));
        label->SetSizeDelta({60, 20});

        gear = Ui("Gear");
        gear->SetActive(false);
        button = gear->AddComponent<Platform::Button>();
        openGear = gear->AddComponent<RotateAnimation>();
        settings = gear->AddComponent<SimpleSettingsButton>();
        Field<Platform::Ref<Platform::RectTransform>>(*settings, "_backgroundRt") = background;
        // The fixture assigns just the opening animation. The click and close animations stay at
        // their defaults, and the clicks in these tests have to work like that.
        Field<Platform::Ref<UITweenAnimation>>(*settings, "_gearOpenAnimation") = openGear;
        for (const char* ease : {"_backgroundScaleUpEase", "_backgroundScaleDownEase",
                                 "_elementScaleDownEase", "_elementScaleUpEase"}) {
            Field<Platform::Ease>(*settings, ease) = Platform::Ease::Linear;
        }
        // With 0.125 s a frame, each step takes two frames, and one frame into a step a linear
        // tween stands exactly halfway, for example at 90 of 180. That is why the tests can
        // compare sizes for equality.
        for (const char* time :
             {"_backgroundScaleUpDuration", "_backgroundScaleDownDuration", "_elementScaleDownDuration",
              "_elementScaleUpDuration", "_cascadeScaleUpDelay", "_cascadeScaleDownDelay"}) {
            Field<float>(*settings, time) = 0.25f;
        }
    }

    // The first activation wakes the widget, which records the authored sizes and collapses the
    // panel. Fields and sizes have to be set before this call.
    void Create() { gear->SetActive(true); }

    // Background first, then the entries in order, then the label. Authored and Collapsed list
    // their values in the same order, and a change to one has to be made in all three.
    std::vector<glm::vec2> Sizes() const {
        std::vector<glm::vec2> sizes{background->SizeDelta()};
        for (auto* e : entries) {
            sizes.push_back(e->SizeDelta());
        }
        sizes.push_back(label->SizeDelta());
        return sizes;
    }
    static std::vector<glm::vec2> Authored() {
        return {{200, 300}, {180, 40}, {180, 40}, {180, 40}, {60, 20}};
    }
    static std::vector<glm::vec2> Collapsed() { return {Zero, Zero, Zero, Zero, Zero}; }
    float BackgroundScale() const { return background->LocalScale().x; }

    Platform::RectTransform* background = nullptr;
    std::vector<Platform::RectTransform*> entries;
    Platform::RectTransform* label = nullptr;
    Platform::SceneObject* gear = nullptr;
    Platform::Button* button = nullptr;
    RotateAnimation* openGear = nullptr;
    SimpleSettingsButton* settings = nullptr;
};

TEST_F(SettingsPanel, StartsClosedWhateverTheLayoutShows) {
    Create();
    EXPECT_FALSE(settings->IsShown());
    // No frame has run since Create, so the collapse has to happen during activation and not
    // through a tween.
    EXPECT_EQ(Sizes(), Collapsed());
    EXPECT_FLOAT_EQ(BackgroundScale(), 0);
}

TEST_F(SettingsPanel, TheFirstOpenGivesBackEveryAuthoredSize) {
    Create();
    button->Click();
    // Eight frames are one second, longer than the 0.75 s that three entries take.
    Frames(8);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FLOAT_EQ(BackgroundScale(), 1);
    EXPECT_EQ(Sizes(), Authored()) << "the background's own size and the label inside an entry too";
}

TEST_F(SettingsPanel, OpenRestoresTheEntriesOneAfterAnother) {
    Create();
    button->Click();
    Frames(1); // 0.125 s
    // The background's scale and the first entry start together, so both are halfway after one
    // frame of their quarter second.
    EXPECT_FLOAT_EQ(BackgroundScale(), 0.5f);
    EXPECT_EQ(entries[0]->SizeDelta(), glm::vec2(90, 20));
    EXPECT_EQ(entries[1]->SizeDelta(), Zero);
    Frames(2); // 0.375 s
    EXPECT_EQ(entries[0]->SizeDelta(), glm::vec2(180, 40));
    // The second entry starts at 0.25 s, so at 0.375 s it is halfway to {180, 40}.
    EXPECT_EQ(entries[1]->SizeDelta(), glm::vec2(90, 20));
    EXPECT_EQ(entries[2]->SizeDelta(), Zero);
    EXPECT_EQ(label->SizeDelta(), Zero) << "the label comes back with its entry";
    Frames(2); // 0.625 s
    EXPECT_EQ(entries[2]->SizeDelta(), glm::vec2(90, 20));
    // The label started with the third entry at 0.5 s and is halfway to {60, 20}.
    EXPECT_EQ(label->SizeDelta(), glm::vec2(30, 10));
    Frames(1); // 0.75 s
    EXPECT_EQ(Sizes(), Authored());
    EXPECT_FALSE(settings->CascadeSequence().IsActive());
}

TEST_F(SettingsPanel, CloseCollapsesFromTheLastRectangleToTheBackground) {
    Create();
    // With true the panel takes its open state at once, with no frames run, and the next line
    // confirms it. The false passed to HideAnimation plays the cascade over time.
    settings->ShowAnimation(true);
    ASSERT_EQ(Sizes(), Authored());
    settings->HideAnimation(false);
    // Walked backwards: label, third, second, first entry, then the background, a quarter second apart.
    const std::vector<std::vector<glm::vec2>> expected = {
        {{200, 300}, {180, 40}, {180, 40}, {180, 40}, Zero},
        {{200, 300}, {180, 40}, {180, 40}, Zero, Zero},
        {{200, 300}, {180, 40}, Zero, Zero, Zero},
        {{200, 300}, Zero, Zero, Zero, Zero},
        Collapsed(),
    };
    for (size_t k = 0; k < expected.size(); ++k) {
        Frames(2);
        EXPECT_EQ(Sizes(), expected[k]) << "after " << (k + 1) * 0.25 << " s";
    }
    EXPECT_FLOAT_EQ(BackgroundScale(), 0);
}

TEST_F(SettingsPanel, ASecondClickTurnsBackFromWhereTheFirstLeftThePanel) {
    Create();
    button->Click();
    Frames(1);
    button->Click();
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FLOAT_EQ(BackgroundScale(), 0.5f);
    EXPECT_EQ(entries[0]->SizeDelta(), glm::vec2(90, 20)) << "the close starts from the current sizes";
    Frames(1);
    // The close runs its full quarter second from the current scale: halfway from 0.5 to 0 is
    // 0.25.
    EXPECT_FLOAT_EQ(BackgroundScale(), 0.25f);
    // With the frame above this makes eleven, one more than the ten that five rectangles need to
    // collapse.
    Frames(10);
    EXPECT_EQ(Sizes(), Collapsed());
    button->Click();
    Frames(8);
    // The interrupted open left the first entry at {90, 20}. Taking that as its authored size
    // would make this open stop there.
    EXPECT_EQ(Sizes(), Authored()) << "nothing authored is lost to an interrupted open";
}

TEST_F(SettingsPanel, DisablingTheButtonFreezesThePanelWhereItIs) {
    Create();
    button->Click();
    Frames(1);
    // This switches off the settings widget, not the Platform::Button, so the click further down
    // still goes through an enabled button and it is the widget that must ignore it.
    settings->SetEnabled(false);
    std::vector<glm::vec2> frozen = Sizes();
    Frames(8);
    EXPECT_EQ(Sizes(), frozen);
    EXPECT_FLOAT_EQ(BackgroundScale(), 0.5f);
    button->Click();
    EXPECT_TRUE(settings->IsShown()) << "a disabled button hears no click";
}

TEST_F(SettingsPanel, AnEntrySwitchedOnAfterCreationIsCollapsedAndRestoredToo) {
    auto* late = Rect(Ui("Late", background));
    late->SetSizeDelta({120, 30});
    // Switched off before Create, so the collapse at creation passes it over and it still has its
    // full size when the panel first opens.
    late->GetSceneObject()->SetActive(false);
    Create();
    EXPECT_EQ(late->SizeDelta(), glm::vec2(120, 30)) << "an inactive entry is not collapsed";
    late->GetSceneObject()->SetActive(true);
    button->Click();
    Frames(10);
    button->Click();
    // The close now walks six rectangles, the five of the fixture and this one, at a quarter
    // second each: 1.5 s, or twelve frames.
    Frames(12);
    EXPECT_EQ(late->SizeDelta(), Zero);
    button->Click();
    Frames(10);
    // The entry was never collapsed at creation, so its authored size has to have been picked up
    // after that, before the close took it to zero.
    EXPECT_EQ(late->SizeDelta(), glm::vec2(120, 30));
}

TEST_F(SettingsPanel, OpeningTurnsTheGearAndCreationLeavesItAlone) {
    Create();
    // The collapse at creation must not play the gear's animation, or the gear would turn as the
    // scene appears.
    EXPECT_FALSE(openGear->CurrentTween().IsActive());
    button->Click();
    EXPECT_TRUE(openGear->CurrentTween().IsPlaying());
}

struct SoundCase {
    const char* name;
    bool withClip;
    float volume;
    // How many streams of a clip should play after the click that belongs to it; the same number
    // holds for opening and closing.
    size_t streams;
};
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelSounds : public SettingsPanel, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PanelSounds, SoundOnlyWithAClipAndAVolumeButAlwaysAnimate) {
    // Both clips exist even when they are not assigned, so the cases without a clip still have
    // something to count streams of.
    auto openClip = Clip("open"), closeClip = Clip("close");
    if (GetParam().withClip) {
        Field<std::shared_ptr<Platform::AudioClip>>(*settings, "_openClip") = openClip;
        Field<std::shared_ptr<Platform::AudioClip>>(*settings, "_closeClip") = closeClip;
    }
    Field<float>(*settings, "_openVolume") = GetParam().volume;
    Field<float>(*settings, "_closeVolume") = GetParam().volume;
    Create();
    button->Click();
    EXPECT_EQ(StreamsPlaying(openClip), GetParam().streams);
    // The closing clip has to stay silent until the second click.
    EXPECT_EQ(StreamsPlaying(closeClip), 0u);
    Frames(1);
    // The animation must run in the silent cases as well, so a return taken early for want of a
    // clip or volume would fail here.
    EXPECT_GT(BackgroundScale(), 0);
    button->Click();
    EXPECT_EQ(StreamsPlaying(closeClip), GetParam().streams);
}

// Each silent case lacks one condition and meets the other, so neither check can stand in for the
// other.
INSTANTIATE_TEST_SUITE_P(Clicks, PanelSounds,
                         ::testing::Values(SoundCase{"ClipAndVolume", true, 0.8f, 1},
                                           SoundCase{"SilentVolume", true, 0.0f, 0},
                                           SoundCase{"NoClip", false, 1.0f, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace WidgetTest
