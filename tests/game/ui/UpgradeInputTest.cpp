// The upgrade panel through the player's own input path: taps through the event
// system with the tap guard, the choice keys and gamepad, panels with fewer or more
// buttons than offers, and offers whose skill has no picture.
#include "game/player/PlayerExperiences.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "tests/game/ui/HudFixture.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Game;
using HudTest::Kind;

namespace {

// A hero with one plain skill per body part, the head's already taken, so every choice
// offers five; a gameplay page whose buttons sit in a column on the canvas.
class UpgradeInputFixture : public Platform::Testing::UiFixture {
protected:
    static void SetUpTestSuite() { HudTest::RegisterTypes(); }
    // The time scale is shared by the whole process and is 0 while a choice is open. A test that
    // ends there would leave the next one frozen, so it is set back to 1.
    void TearDown() override {
        UiFixture::TearDown();
        Platform::Time::SetTimeScale(1);
    }

    // Builds everything but does not start the level, so a test can first press a finger down,
    // empty a button entry or begin capturing the log. The guard flag goes to every button and the
    // keys flag to the page, while configure is handed to the hero builder.
    void MakeLevel(int buttons, bool guard, bool keys,
                   const std::function<void(LevelManager&)>& configure = {}) {
        HudTest::HeroBuilder hero;
        const char* names[] = {"Eye", "RightFist", "LeftFist", "Boots", "Plate"};
        for (size_t g = 0; g < 5; ++g) {
            hero.Add(g, Kind::Plain, names[g]);
        }
        _level = hero.Build(configure);
        // With no skill taken, the first choice is limited to damaging skills, and these are all
        // plain, so nothing would be offered. Taking one beforehand lifts that limit.
        HudTest::HeroSkill(*_level, "Eye")->Activate();

        Platform::RectTransform* pageRect = Element("Gameplay", Root(), {0, 0}, {1080, 1920});
        _page = pageRect->GetSceneObject()->AddComponent<PageGameplay>();
        Platform::RectTransform* panel = Element("Panel", pageRect, {0, 0}, {1080, 1920});
        // Closed from the start, so an open panel later is the doing of StartLevel or of a level
        // gained.
        panel->GetSceneObject()->SetActive(false);
        GameTest::Field<Platform::Ref<Platform::SceneObject>>(*_page, "_upgradePanel") =
            panel->GetSceneObject();
        GameTest::Field<bool>(*_page, "_keyboardChoice") = keys;
        // A reference to the page's own list. Buttons enter it from the top of the column down,
        // which lets the tests use one index for button and offer.
        auto& refs =
            GameTest::Field<std::vector<Platform::Ref<UpgradeSkillButton>>>(*_page, "_upgradeSkillButtons");
        for (int b = 0; b < buttons; ++b) {
            Platform::UiImage* image = Panel("Choice", panel, ButtonOffset(b), {800, 200});
            auto* choice = image->GetSceneObject()->AddComponent<UpgradeSkillButton>();
            GameTest::Field<bool>(*choice, "_guardTaps") = guard;
            Platform::UiImage* picture = Panel("Picture", image->GetTransform(), {0, 0}, {150, 150});
            // The picture sits over the middle of the button, exactly where the tests tap, so it
            // is kept out of the hit test and the press reaches the button.
            picture->SetRaycastTarget(false);
            GameTest::Field<Platform::Ref<Platform::UiImage>>(*choice, "_skillIcon") = picture;
            auto* button = image->GetSceneObject()->AddComponent<Platform::Button>();
            // The choice is captured as a plain pointer by value; it sits on the same object as
            // the button that calls it.
            button->OnClick().AddListener([choice] { choice->Tap(); });
            refs.emplace_back(choice);
        }
    }
    // Steps of 250 between buttons 200 high leave a gap of 50. Index 0 lies at 600, index 1 at 350
    // and index 4 at -400.
    static glm::vec2 ButtonOffset(int index) { return {0, 600 - 250 * index}; }
    // Offsets count from the middle of the 1080 by 1920 page, so the first button is tapped at
    // (540, 1560).
    static glm::vec2 ButtonOnScreen(int index) { return glm::vec2(540, 960) + ButtonOffset(index); }
    // Runs whole frames, 60 to the second, rounded to the nearest: 0.4 gives 24 frames and 0.05
    // gives 3. A zero or negative span runs none.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Frame();
        }
    }
    // Each offered skill's level, to tell which one the input chose.
    std::map<SkillBase*, int> Levels() const {
        // Keyed by skill and not by button, because a button may show another skill, or none, once
        // the choice is made.
        std::map<SkillBase*, int> levels;
        for (UpgradeSkillButton* button : _page->OfferedButtons()) {
            levels[button->CurrentSkill()] = button->CurrentSkill()->Level();
        }
        return levels;
    }
    // The index among the offers whose skill moved up a level, or -1.
    int Chosen(const std::vector<SkillBase*>& offered, const std::map<SkillBase*, int>& before) const {
        // Both arguments must be taken from the same open panel: at() throws for a skill that has
        // no recorded level.
        for (size_t i = 0; i < offered.size(); ++i) {
            if (offered[i]->Level() != before.at(offered[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::vector<SkillBase*> Offered() const {
        std::vector<SkillBase*> skills;
        for (UpgradeSkillButton* button : _page->OfferedButtons()) {
            skills.push_back(button->CurrentSkill());
        }
        return skills;
    }

    LevelManager* _level = nullptr;
    PageGameplay* _page = nullptr;
};

// One tap on the first button: when its press begins and ends, in seconds after the
// panel opened (a negative press began before it, as a steering finger does).
struct TapCase {
    const char* name;
    bool guard;
    double pressAt;
    double releaseAt;
    bool chosen;
};

class TapGuardTest : public UpgradeInputFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapGuardTest, OnlyAPressBegunAfterTheGuardPicks) {
    const TapCase& c = GetParam();
    MakeLevel(5, c.guard, false);
    // The finger goes down before the level starts, so it is already held when the panel opens
    // under it.
    if (c.pressAt < 0) {
        Press(ButtonOnScreen(0));
    }
    _level->StartLevel();
    ASSERT_TRUE(_page->IsPanelOpen());
    // Unscaled, because the scaled clock stands still while the choice is open.
    double opened = Platform::Time::UnscaledTime();
    if (c.pressAt >= 0) {
        Seconds(c.pressAt);
        Press(ButtonOnScreen(0));
    }
    // Waits for what is left until the release, counting the frames already spent, including any
    // that the press itself took. For a press before the opening that is the full 0.6 seconds, or
    // 36 frames.
    Seconds(c.releaseAt - (Platform::Time::UnscaledTime() - opened));
    Release(ButtonOnScreen(0));
    // The level leaves the choice when a skill is picked, so its state tells whether the tap
    // counted.
    EXPECT_EQ(_level->CurrentLevelState() == ELevelState::Gameplay, c.chosen);
    if (!c.chosen) {
        // The guard only holds back a careless tap: a deliberate one still picks.
        Seconds(0.4);
        Tap(ButtonOnScreen(0));
        EXPECT_EQ(_level->CurrentLevelState(), ELevelState::Gameplay);
    }
}

// What counts is when the press began. A press at 0.2 is refused although it ends at 0.5, later
// than the accepted tap that runs from 0.4 to 0.45. The finger held since before the opening is
// refused for the same reason, however late it lifts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapGuardTest,
    ::testing::Values(TapCase{"UnguardedTakesAQuickTap", false, 0.05, 0.1, true},
                      TapCase{"GuardedIgnoresAQuickTap", true, 0.05, 0.1, false},
                      TapCase{"GuardedTakesATapAfterTheWindow", true, 0.4, 0.45, true},
                      TapCase{"GuardedIgnoresAPressBegunInTheWindow", true, 0.2, 0.5, false},
                      TapCase{"GuardedIgnoresAFingerDownBeforeTheOpening", true, -1, 0.6, false}),
    [](const ::testing::TestParamInfo<TapCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(UpgradeInputFixture, TheGuardCountsUnscaledTimeWhileTheLevelIsPaused) {
    MakeLevel(5, true, false);
    _level->StartLevel();
    // At scale 0 the frames below advance no scaled time, so a guard that measured it would not
    // run out and the tap would be lost.
    ASSERT_EQ(Platform::Time::TimeScale(), 0);
    Seconds(0.4);
    Tap(ButtonOnScreen(0));
    EXPECT_EQ(_level->CurrentLevelState(), ELevelState::Gameplay);
}

struct InputPress {
    bool gamepad;
    // Both enums are stored as a plain int so that one list can mix keys and gamepad buttons; the
    // flag above says which one to cast back to.
    int code; // a Platform::Key or a Platform::GamepadButton
};

struct KeyCase {
    const char* name;
    bool keyboardChoice;
    std::vector<InputPress> presses;
    int chosen; // index among the offers, -1 for none
};

class ChoiceKeysTest : public UpgradeInputFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChoiceKeysTest, KeysAndTheGamepadPickTheOffer) {
    const KeyCase& c = GetParam();
    // The tap guard is on and no time is allowed to pass, so these cases also show that keys and
    // gamepad do not wait for it.
    MakeLevel(5, true, c.keyboardChoice);
    Platform::Input::ReportGamepadConnected(true);
    _level->StartLevel();
    // Offers and levels are noted before any input, since a pick closes the panel and the buttons
    // can no longer be relied on.
    std::vector<SkillBase*> offered = Offered();
    ASSERT_EQ(offered.size(), 5u);
    std::map<SkillBase*, int> before = Levels();
    for (const InputPress& p : c.presses) {
        // Each press is held for one frame and then released for one frame. Without the frame in
        // between, the second of two equal presses would look like the first still being held.
        if (p.gamepad) {
            Platform::Input::ReportGamepadButton(static_cast<Platform::GamepadButton>(p.code), true);
            Frame();
            Platform::Input::ReportGamepadButton(static_cast<Platform::GamepadButton>(p.code), false);
        } else {
            Platform::Input::ReportKey(static_cast<Platform::Key>(p.code), true);
            Frame();
            Platform::Input::ReportKey(static_cast<Platform::Key>(p.code), false);
        }
        Frame();
    }
    EXPECT_EQ(Chosen(offered, before), c.chosen);
    // The state is checked as well as the level, so a pick that raised a skill but left the game
    // paused would fail.
    EXPECT_EQ(_level->CurrentLevelState(),
              c.chosen >= 0 ? ELevelState::Gameplay : ELevelState::SelectionUpgrades);
}

using Platform::GamepadButton;
using Platform::Key;
constexpr InputPress K(Key key) {
    return {false, static_cast<int>(key)};
}
constexpr InputPress G(GamepadButton button) {
    return {true, static_cast<int>(button)};
}

// The selection starts on the first offer, so Enter alone picks index 0. Down moves it to 1, up
// wraps from 0 to 4, and right twice reaches 2, so right steps forward like down. With the option
// off neither the number key nor the gamepad button has any effect, and the level stays in the
// choice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceKeysTest,
    ::testing::Values(
        KeyCase{"KeyOnePicksTheFirst", true, {K(Key::Alpha1)}, 0},
        KeyCase{"KeyFivePicksTheFifth", true, {K(Key::Alpha5)}, 4},
        KeyCase{"EnterPicksTheFirstWithoutMoving", true, {K(Key::Return)}, 0},
        KeyCase{
            "DPadDownThenAPicksTheSecond", true, {G(GamepadButton::DPadDown), G(GamepadButton::South)}, 1},
        KeyCase{"DPadUpWrapsToTheLast", true, {G(GamepadButton::DPadUp), G(GamepadButton::South)}, 4},
        KeyCase{"DPadRightTwiceThenEnter",
                true,
                {G(GamepadButton::DPadRight), G(GamepadButton::DPadRight), K(Key::Return)},
                2},
        KeyCase{"KeysDoNothingWhenTheOptionIsOff", false, {K(Key::Alpha2), G(GamepadButton::South)}, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& testInfo) { return std::string(testInfo.param.name); });

// A panel authored with a different number of buttons than the five offers.
struct ButtonsCase {
    const char* name;
    int buttons;
    int missing; // index of an entry left empty, -1 for none
    size_t offered;
    int errors;
    int warnings;
};

class ButtonCountTest : public UpgradeInputFixture, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ButtonCountTest, ThePanelOffersWhatItHasButtonsForAndSaysSo) {
    const ButtonsCase& c = GetParam();
    // Taps are unguarded and keys are on, because the last step picks with a number key.
    MakeLevel(c.buttons, false, true);
    auto& refs =
        GameTest::Field<std::vector<Platform::Ref<UpgradeSkillButton>>>(*_page, "_upgradeSkillButtons");
    if (c.missing >= 0) {
        // Emptied after the page is built but before the level starts, so the page meets the gap
        // when it lays out the offers. The button object itself stays in the panel.
        refs[static_cast<size_t>(c.missing)] = nullptr;
    }
    // Capturing starts after the setup, so the counts cover what opening the panel reports.
    Platform::LogCapture log;
    _level->StartLevel();
    EXPECT_EQ(_page->OfferedButtons().size(), c.offered);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.errors);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.warnings);
    int hidden = 0;
    for (auto& ref : refs) {
        // An emptied entry has no object to ask, so it is passed over here and taken off the
        // expected number below.
        if (ref.Get() != nullptr && !ref->GetSceneObject()->ActiveSelf()) {
            ++hidden;
        }
    }
    // Spare buttons are those present minus those used. Seven buttons with five offers leave 7 - 0
    // - 5 = 2 hidden, and five with one entry empty leave 5 - 1 - 4 = 0.
    EXPECT_EQ(hidden, std::max(0, c.buttons - (c.missing >= 0 ? 1 : 0) - static_cast<int>(c.offered)));
    Platform::Input::ReportKey(Key::Alpha1, true);
    Seconds(0.1);
    EXPECT_EQ(_level->CurrentLevelState(), ELevelState::Gameplay) << "the offers shown can be picked";
}

// Three buttons for five offers give a single warning about the shortfall, not one for each offer
// left out. Spare buttons are no problem and log nothing. An empty entry is an error, and because
// it leaves four buttons for five offers the warning comes too.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonCountTest,
                         ::testing::Values(ButtonsCase{"FewerButtonsOfferTheFirstOffers", 3, -1, 3, 0, 1},
                                           ButtonsCase{"MoreButtonsHideTheSpareOnes", 7, -1, 5, 0, 0},
                                           ButtonsCase{"AnEmptyEntryIsSkipped", 5, 1, 4, 1, 1}),
                         [](const ::testing::TestParamInfo<ButtonsCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(UpgradeInputFixture, OffersWithoutAPictureWarnOncePerSkillAndStayPickable) {
    Platform::SceneObject* shots = Platform::SceneObject::Create("Screenshots");
    // With a manager present the buttons do ask for pictures, and these skills have none to give.
    auto* manager = shots->AddComponent<SkillScreenshotsManager>();
    Platform::SceneObject* eye = Platform::SceneObject::Create("Camera", shots->GetTransform());
    GameTest::Field<Platform::Ref<Platform::Camera>>(*manager, "_screenshotTargetCamera") =
        eye->AddComponent<Platform::Camera>();
    eye->SetActive(false);
    // The manager is set through configure, so the level already has it when StartLevel opens the
    // first choice.
    MakeLevel(5, false, true, [manager](LevelManager& level) {
        GameTest::Field<Platform::Ref<SkillScreenshotsManager>>(level, "SkillScreenshotsManager") = manager;
    });
    Platform::LogCapture log;
    _level->StartLevel();
    ASSERT_EQ(_page->OfferedButtons().size(), 5u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 5) << "one warning for each skill";
    for (UpgradeSkillButton* button : _page->OfferedButtons()) {
        auto& picture = GameTest::Field<Platform::Ref<Platform::UiImage>>(*button, "_skillIcon");
        EXPECT_EQ(picture->GetSprite(), nullptr);
    }
    // A missing picture must not cost the player the offer, so the first one is picked straight
    // through the page.
    EXPECT_TRUE(_page->ChooseOffered(0, EUpgradeSource::Key));
    EXPECT_EQ(_level->CurrentLevelState(), ELevelState::Gameplay);

    // The next choice asks again for the same skills' pictures and keeps quiet.
    log.Clear();
    PlayerExperiences& xp = *_level->Player()->Experiences();
    // Adding the full amount the current level needs is enough to gain a level whatever was
    // collected before, and the next choice opens within this call.
    xp.AddExperiences(xp.CurrentMaxExperiences());
    EXPECT_TRUE(_page->IsPanelOpen());
    // The log was cleared after the first five warnings, so a warning given per request instead of
    // per skill would show up here.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

} // namespace
