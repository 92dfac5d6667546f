// The heads-up views against a real level and hero: the skills inventory, the stat
// read-outs, the experience bar and the hit flash.
#include "game/level/ComfortSettings.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "game/ui/ArmorView.h"
#include "game/ui/HealthVignetteView.h"
#include "game/ui/InventoryCell.h"
#include "game/ui/MissView.h"
#include "game/ui/MoveSpeedView.h"
#include "game/ui/SkillsInventoryView.h"
#include "game/ui/UIPlayerExperiencesBar.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/game/ui/HudFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Game;
using HudTest::Kind;

namespace {

class HudViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { HudTest::RegisterTypes(); }
    // Objects go first, then the time scale returns to 1: a level-up sets it to 0, and a test may
    // end while still paused.
    void TearDown() override {
        _host.Clear();
        Platform::Time::SetTimeScale(1);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none.
    // 0.15 s runs 9 frames and 0.08 s (4.8) runs 5.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    template <class T> static T* Widget(const char* name, Platform::Transform* parent = nullptr) {
        return Platform::SceneObject::Create(name, parent)->AddComponent<T>();
    }

    Platform::SceneHost _host;
};

// Five cells as a scene authors them: hidden, with placeholder texts and an empty fill.
class InventoryTest : public HudViewsTest {
protected:
    // The level is built before the view, and the row stays inactive until its cell list is
    // filled, so the view first becomes active with a level and its cells in place.
    void Make(HudTest::HeroBuilder& hero) {
        _level = hero.Build();
        Platform::SceneObject* row = Platform::SceneObject::Create("Inventory");
        row->SetActive(false);
        _view = row->AddComponent<SkillsInventoryView>();
        auto& cells = GameTest::Field<std::vector<Platform::Ref<InventoryCell>>>(*_view, "_inventoryCells");
        for (int i = 0; i < 5; ++i) {
            // Kept in the same order as the view's own list, so _cells[0] is the first cell the
            // view fills.
            _cells.push_back(MakeCell(row->GetTransform()));
            cells.emplace_back(_cells.back());
        }
        row->SetActive(true);
    }
    // Returns an inactive cell. Without a parent it belongs to no inventory, and a test can call
    // Setup on it directly.
    InventoryCell* MakeCell(Platform::Transform* parent = nullptr) {
        Platform::SceneObject* o = Platform::SceneObject::Create("Cell", parent);
        o->SetActive(false);
        auto* cell = o->AddComponent<InventoryCell>();
        for (const char* name : {"_iconDisplay", "_bodyPartIconDisplay", "_reloadFill"}) {
            GameTest::Field<Platform::Ref<Platform::UiImage>>(*cell, name) =
                Widget<Platform::UiImage>(name, o->GetTransform());
        }
        Fill(cell)->SetFillAmount(0);
        auto* level = Widget<Platform::Text>("Level", o->GetTransform());
        // A marker the views would not write themselves; finding it later proves that the cell was
        // left untouched.
        level->SetText("authored");
        GameTest::Field<Platform::Ref<Platform::Text>>(*cell, "_lvlDisplay") = level;
        return cell;
    }
    static Platform::UiImage* Fill(InventoryCell* cell) {
        return GameTest::Field<Platform::Ref<Platform::UiImage>>(*cell, "_reloadFill").Get();
    }
    static std::string LevelText(InventoryCell* cell) {
        return GameTest::Field<Platform::Ref<Platform::Text>>(*cell, "_lvlDisplay")->GetText();
    }
    // Looks on the level's hero, not on the builder's template, whose skills are separate objects.
    // Gives null when no skill has that name.
    SkillBase* Skill(const char* name) { return HudTest::HeroSkill(*_level, name); }

    LevelManager* _level = nullptr;
    SkillsInventoryView* _view = nullptr;
    std::vector<InventoryCell*> _cells;
};

TEST_F(InventoryTest, AHeroWithoutSkillsLeavesEveryCellAsAuthored) {
    HudTest::HeroBuilder hero;
    // The skill is present but never activated, which is what counts as a hero without skills
    // here.
    hero.Add(0, Kind::Plain, "Eye");
    Make(hero);
    _level->ResumeGameplay();
    for (InventoryCell* cell : _cells) {
        EXPECT_FALSE(cell->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(LevelText(cell), "authored");
        EXPECT_EQ(cell->Skill(), nullptr);
    }
}

TEST_F(InventoryTest, ReturningToPlayShowsTheSkillsInBodyOrderAndLeavesTheRest) {
    HudTest::HeroBuilder hero;
    // Legs (3) are added before torso (4) and also come first in GroupFields, so neither order
    // explains the torso showing first. Eye is never activated and must take up no cell.
    hero.Add(0, Kind::Plain, "Eye").Add(3, Kind::Plain, "Boots").Add(4, Kind::Plain, "Plate");
    Make(hero);
    auto icon = Platform::Sprite::Create(std::make_shared<Platform::Texture2D>(4, 4));
    // Two lookups in a row: the skill's Info member first, then the icon inside it.
    GameTest::Field<std::shared_ptr<Platform::Sprite>>(GameTest::Field<SkillInfo>(*Skill("Plate"), "Info"),
                                                       "BodyPartIcon") = icon;
    Skill("Boots")->Activate();
    Skill("Plate")->Activate();
    // Activation gives level 1, so one level-up makes the cell read "Lvl 2" while Boots stays at
    // "Lvl 1".
    Skill("Plate")->LevelUp();

    // Only a return to play refreshes: a choice that opens changes nothing.
    PlayerExperiences& xp = *_level->Player()->Experiences();
    // Exactly the amount needed for one level, which moves the level into the upgrade choice.
    xp.AddExperiences(xp.CurrentMaxExperiences());
    ASSERT_EQ(_level->CurrentLevelState(), ELevelState::SelectionUpgrades);
    EXPECT_FALSE(_cells[0]->GetSceneObject()->ActiveSelf());
    _level->ResumeGameplay();

    EXPECT_EQ(_cells[0]->Skill(), Skill("Plate")) << "torso comes before legs";
    EXPECT_EQ(LevelText(_cells[0]), "Lvl 2");
    EXPECT_EQ(
        GameTest::Field<Platform::Ref<Platform::UiImage>>(*_cells[0], "_bodyPartIconDisplay")->GetSprite(),
        icon);
    EXPECT_EQ(_cells[1]->Skill(), Skill("Boots"));
    EXPECT_EQ(LevelText(_cells[1]), "Lvl 1");
    EXPECT_TRUE(_cells[1]->GetSceneObject()->ActiveSelf());
    for (size_t i = 2; i < _cells.size(); ++i) {
        EXPECT_FALSE(_cells[i]->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(LevelText(_cells[i]), "authored");
    }
}

TEST_F(InventoryTest, LevellingAShownSkillKeepsOneReloadThatEachIntervalRestarts) {
    HudTest::HeroBuilder hero;
    hero.Add(0, Kind::Reload, "Beam");
    Make(hero);
    auto* beam = static_cast<HudTest::ReloadSkill*>(Skill("Beam"));
    beam->Activate();
    _level->ResumeGameplay();
    beam->LevelUp();
    // Sets up the same cell for the same skill a second time. A listener count of 1 shows that the
    // subscriptions do not pile up.
    _level->ResumeGameplay();
    EXPECT_EQ(LevelText(_cells[0]), "Lvl 2");
    EXPECT_EQ(beam->OnStartInterval.ListenerCount(), 1u);

    beam->OnStartInterval.Raise();
    Seconds(1);
    EXPECT_NEAR(Fill(_cells[0])->FillAmount(), 0.5f, 0.02f) << "linear over the 2 s interval";
    // Changed while the old fill is still running; the new length counts from the next start, so 1
    // s of 4 s gives 0.25.
    beam->interval = 4;
    beam->OnStartInterval.Raise();
    EXPECT_FLOAT_EQ(Fill(_cells[0])->FillAmount(), 0) << "a new interval starts the fill over";
    Seconds(1);
    EXPECT_NEAR(Fill(_cells[0])->FillAmount(), 0.25f, 0.02f) << "over the skill's current interval";

    Platform::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_NEAR(Fill(_cells[0])->FillAmount(), 0.25f, 0.02f) << "the fill waits out the pause";
    Platform::Time::SetTimeScale(1);
    // With the 1 s before the pause this makes 4.2 s, just past the 4 s interval. The paused
    // second does not count.
    Seconds(3.2);
    EXPECT_FLOAT_EQ(Fill(_cells[0])->FillAmount(), 1);
}

TEST_F(InventoryTest, ACellClearsTheReloadOfTheSkillItStopsShowing) {
    HudTest::HeroBuilder hero;
    hero.Add(0, Kind::Reload, "BeamA").Add(1, Kind::Reload, "BeamB").Add(2, Kind::Plain, "Fist");
    Make(hero);
    // A cell of its own, outside the inventory, so nothing but the calls below changes its skill.
    InventoryCell* cell = MakeCell();
    auto* a = static_cast<HudTest::ReloadSkill*>(Skill("BeamA"));
    auto* b = static_cast<HudTest::ReloadSkill*>(Skill("BeamB"));

    cell->Setup(a);
    a->OnStartInterval.Raise();
    Seconds(1);
    // Guards the next check: a fill that never started would also read 0 after the switch.
    ASSERT_GT(Fill(cell)->FillAmount(), 0.4f);
    cell->Setup(b);
    EXPECT_FLOAT_EQ(Fill(cell)->FillAmount(), 0);
    EXPECT_EQ(a->OnStartInterval.ListenerCount(), 0u);
    EXPECT_EQ(b->OnStartInterval.ListenerCount(), 1u);
    // No interval of the new skill has started, so any growth here would come from the first
    // skill's fill.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Fill(cell)->FillAmount(), 0) << "the old fill was stopped, not just reset";

    // Starts a fill again, so the switch to a skill without intervals also has something to clear.
    b->OnStartInterval.Raise();
    Seconds(1);
    cell->Setup(Skill("Fist"));
    EXPECT_FLOAT_EQ(Fill(cell)->FillAmount(), 0);
    EXPECT_EQ(b->OnStartInterval.ListenerCount(), 0u);
    // Called directly, since a plain skill has no event that would start it.
    cell->StartReloadAnim();
    Seconds(1);
    EXPECT_FLOAT_EQ(Fill(cell)->FillAmount(), 0) << "a skill without intervals shows no reload";
}

// One stat read-out: the view, the stat changes made after its first frame, the text.
struct StatCase {
    const char* name;
    int view; // 0 armor, 1 miss, 2 move speed
    // Runs after the first frame, on the stats of the level's hero.
    std::function<void(PlayerStats&)> change;
    // Text expected after the first frame with untouched stats.
    const char* before;
    const char* after;
};

class StatViewTest : public HudViewsTest, public ::testing::WithParamInterface<StatCase> {};

// The view sits on the same object as its text and is given no reference to it. No frame runs
// between the change and the last check, so the text has to be rewritten within the stat call
// itself.
TEST_P(StatViewTest, WritesOnItsFirstFrameAndOnEveryChange) {
    const StatCase& c = GetParam();
    HudTest::HeroBuilder hero;
    LevelManager* level = hero.Build();
    Platform::SceneObject* o = Platform::SceneObject::Create("Readout");
    auto* text = o->AddComponent<Platform::Text>();
    text->SetText("authored");
    if (c.view == 0) {
        o->AddComponent<ArmorView>();
    } else if (c.view == 1) {
        o->AddComponent<MissView>();
    } else {
        o->AddComponent<MoveSpeedView>();
    }
    EXPECT_EQ(text->GetText(), "authored") << "nothing before the first frame";
    _host.Frame(1.0 / 60);
    EXPECT_EQ(text->GetText(), c.before);
    c.change(*level->Player()->Stats());
    EXPECT_EQ(text->GetText(), c.after);
}

// Armor is a bare number, miss gets a percent sign, and speed is shown as 100 plus the bonus, so
// 7.5 reads "107.5%". Three additions of 0.1 must read "0.3%" without stray digits from float
// rounding. The zero cases check that a change of nothing still leaves a proper text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatViewTest,
    ::testing::Values(
        StatCase{"ArmorInWholePoints", 0, [](PlayerStats& s) { s.AddArmor(3), s.AddArmor(2); }, "0", "5"},
        StatCase{"MissZeroIsZeroPercent", 1, [](PlayerStats& s) { s.AddMiss(0); }, "0%", "0%"},
        StatCase{"MissWithAHalf", 1, [](PlayerStats& s) { s.AddMiss(12.5f); }, "0%", "12.5%"},
        StatCase{"MissSummedFromTenthsReadsPlain", 1,
                 [](PlayerStats& s) { s.AddMiss(0.1f), s.AddMiss(0.1f), s.AddMiss(0.1f); }, "0%", "0.3%"},
        StatCase{"SpeedBonusZeroIsAHundredPercent", 2, [](PlayerStats& s) { s.AddMoveSpeed(0); }, "100%",
                 "100%"},
        StatCase{"SpeedBonusAddsToAHundred", 2, [](PlayerStats& s) { s.AddMoveSpeed(20); }, "100%", "120%"},
        StatCase{"SpeedBonusWithAHalf", 2, [](PlayerStats& s) { s.AddMoveSpeed(7.5f); }, "100%", "107.5%"}),
    [](const ::testing::TestParamInfo<StatCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HudViewsTest, AReadOutWithoutItsTextReportsAndLeavesTheGameAlone) {
    HudTest::HeroBuilder hero;
    LevelManager* level = hero.Build();
    // Starts capturing after the level is built, so the count covers the read-out alone.
    Platform::LogCapture log;
    Platform::SceneObject::Create("Readout")->AddComponent<ArmorView>();
    _host.Frame(1.0 / 60);
    // A change after the failed start must neither crash nor log again; the count stays at 1.
    level->Player()->Stats()->AddArmor(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

class ExperienceBarTest : public HudViewsTest {
protected:
    UIPlayerExperiencesBar* MakeBar() {
        Platform::SceneObject* o = Platform::SceneObject::Create("Bar");
        // Inactive until the three references are set, since the bar reads its widgets when it
        // comes alive.
        o->SetActive(false);
        auto* bar = o->AddComponent<UIPlayerExperiencesBar>();
        _main = Widget<Platform::Slider>("Main", o->GetTransform());
        _white = Widget<Platform::Slider>("White", o->GetTransform());
        // Both start full on purpose: reading 0 or 0.5 later proves that the bar set them itself.
        _main->SetValue(1);
        _white->SetValue(1);
        _label = Widget<Platform::Text>("Level", o->GetTransform());
        GameTest::Field<Platform::Ref<Platform::Slider>>(*bar, "_slider") = _main;
        GameTest::Field<Platform::Ref<Platform::Slider>>(*bar, "_sliderWhite") = _white;
        GameTest::Field<Platform::Ref<Platform::Text>>(*bar, "_levelDisplay") = _label;
        o->SetActive(true);
        return bar;
    }
    Platform::Slider* _main = nullptr;
    Platform::Slider* _white = nullptr;
    Platform::Text* _label = nullptr;
};

TEST_F(ExperienceBarTest, AtCreationTheWhiteBarJumpsAndTheMainBarFollowsInAFifthOfASecond) {
    HudTest::HeroBuilder hero;
    LevelManager* level = hero.Build();
    PlayerExperiences& xp = *level->Player()->Experiences();
    // Added before the bar exists, so the bar has to read the current state when it is created and
    // cannot rely on a change event.
    xp.AddExperiences(xp.CurrentMaxExperiences() / 2);
    MakeBar();
    EXPECT_FLOAT_EQ(_white->Value(), 0.5f);
    EXPECT_FLOAT_EQ(_main->Value(), 0) << "both bars start empty";
    EXPECT_EQ(_label->GetText(), "Level 1");
    Seconds(0.1);
    EXPECT_GT(_main->Value(), 0);
    EXPECT_LT(_main->Value(), 0.5f);
    // 0.25 s in total, a little past the fifth of a second the main bar needs.
    Seconds(0.15);
    EXPECT_FLOAT_EQ(_main->Value(), 0.5f);
}

TEST_F(ExperienceBarTest, ALevelUpNamesTheNextLevelAndTheMainBarWaitsOutTheChoice) {
    HudTest::HeroBuilder hero;
    LevelManager* level = hero.Build();
    // Brings the level into play with time running, so the pause seen below comes from the
    // level-up.
    level->StartLevel();
    level->ResumeGameplay();
    MakeBar();
    // Lets the animation from the bar's creation end, so it cannot mix with the one under test.
    Seconds(0.3);
    PlayerExperiences& xp = *level->Player()->Experiences();
    int32_t over = 10;
    // The 10 points beyond the maximum carry over into the next level and keep the expected ratio
    // above 0.
    xp.AddExperiences(xp.CurrentMaxExperiences() + over);
    EXPECT_EQ(_label->GetText(), "Level 2");
    // Taken after the level-up, so it uses the carried-over points and the new level's maximum.
    float ratio =
        static_cast<float>(xp.CurrentExperiences()) / static_cast<float>(xp.CurrentMaxExperiences());
    EXPECT_FLOAT_EQ(_white->Value(), ratio);
    EXPECT_EQ(Platform::Time::TimeScale(), 0) << "the level-up paused the level";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(_main->Value(), 0) << "the main bar runs on scaled time";
    level->ResumeGameplay();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(_main->Value(), ratio);
}

class VignetteTest : public HudViewsTest {
protected:
    // The colour starts with alpha 0 and distinct other channels, so a test can tell a fade from a
    // change of the whole colour. The closing frame lets the view start before the first hit.
    void SetUp() override {
        HudTest::HeroBuilder hero;
        _level = hero.Build();
        Platform::SceneObject* o = Platform::SceneObject::Create("Vignette");
        _image = o->AddComponent<Platform::UiImage>();
        _image->SetColor({0.9f, 0.1f, 0.1f, 0});
        _view = o->AddComponent<HealthVignetteView>();
        GameTest::Field<Platform::Ref<Platform::UiImage>>(*_view, "_image") = _image;
        _host.Frame(1.0 / 60);
    }
    float Alpha() const { return _image->GetColor().a; }
    void Hit() { _level->Player()->Health()->TakeDamage(1); }

    LevelManager* _level = nullptr;
    Platform::UiImage* _image = nullptr;
    HealthVignetteView* _view = nullptr;
};

TEST_F(VignetteTest, AHitFlashesToThePeakAndBackAndAnotherHitRestartsFromWhereItIs) {
    Hit();
    // 9 frames, the length of the fade-in; the peak alpha is 0.35.
    Seconds(0.15);
    EXPECT_NEAR(Alpha(), 0.35f, 0.01f);
    EXPECT_FLOAT_EQ(_image->GetColor().r, 0.9f) << "only the alpha moves";
    // 5 frames into the fade-out. The two bounds after it make sure the second hit really lands
    // partway down.
    Seconds(0.08);
    float midway = Alpha();
    ASSERT_LT(midway, 0.3f);
    ASSERT_GT(midway, 0.05f);
    Hit();
    _host.Frame(1.0 / 60);
    EXPECT_GT(Alpha(), midway) << "the second hit fades in again from the alpha reached";
    // The remaining 8 frames of the second fade-in; one was spent on the check above.
    Seconds(0.15 - 1.0 / 60);
    EXPECT_NEAR(Alpha(), 0.35f, 0.01f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(VignetteTest, WithTheFlashOffHitsShowNothingAndAFlashUnderWayClears) {
    Hit();
    Seconds(0.1);
    ASSERT_GT(Alpha(), 0);
    _view->SetFlashEnabled(false);
    // No frame has run since the switch, so the running flash is cleared within the call.
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Hit();
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // The earlier hit, taken while the flash was off, is not made up for; a new hit is needed.
    _view->SetFlashEnabled(true);
    Hit();
    Seconds(0.15);
    EXPECT_NEAR(Alpha(), 0.35f, 0.01f);
}

// The player's stored damage-flash choice reaches a view that is already up, both ways.
class FlashChoice : public VignetteTest {
protected:
    // Done in the constructor because it runs before SetUp, so the view is created with this store
    // already in use. The process id in the name keeps test processes running side by side out of
    // each other's file.
    FlashChoice() {
        Platform::Preferences::UseFile(std::filesystem::temp_directory_path() /
                                       ("flash-choice-" + std::to_string(::getpid()) + ".json"));
    }
    // Runs after TearDown. The key is removed and written out before the file is deleted, and the
    // error_code overload keeps a file that cannot be removed from throwing out of a destructor.
    ~FlashChoice() override {
        Platform::Preferences::DeleteKey(ComfortSettings::DamageFlashKey);
        Platform::Preferences::Flush();
        std::error_code ec;
        std::filesystem::remove(Platform::Preferences::FilePath(), ec);
    }
};

TEST_F(FlashChoice, TheStoredChoiceSwitchesTheFlashOfAViewAlreadyShown) {
    // The view was created in SetUp, so the choice has to reach it as a change; nothing rebuilds
    // the view or calls SetFlashEnabled here.
    ComfortSettings::SetDamageFlash(false);
    Hit();
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Alpha(), 0) << "switched off in the settings";
    ComfortSettings::SetDamageFlash(true);
    Hit();
    Seconds(0.15);
    EXPECT_NEAR(Alpha(), 0.35f, 0.01f) << "switched back on";
}

} // namespace
