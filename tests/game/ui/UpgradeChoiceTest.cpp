// The upgrade choice on a level with a small hero: the first offer, the buttons' texts
// and count, the choice resuming play, and a skill without a picture.
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/skills/GameSkillsTypes.h"
#include "game/skills/IDamagableSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/app/Program.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

// The smallest skill that a cast to IDamagableSkill recognises. Its damage stays 1 because
// increases are ignored.
class StrikeSkill : public SkillBase, public IDamagableSkill {
public:
    float CurrentDamage() const override { return 1; }
    void IncreaseDamage(float) override {}
};

struct Case {
    const char* name;
    // Zero leaves the hero with five plain skills, one for each group.
    int damaging; // damaging skills in the head group, beside one plain skill in each group
    int buttons;
    int expectOffered;
    ELevelState expectState;
};

class UpgradeChoiceTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        Platform::Program::RegisterEngineTypes();
        GameUITypes::Register();
        GameSkillsTypes::Register();
    }
    void TearDown() override { _host.Clear(); }

    Platform::SceneHost _host;

    // Hangs a skill below the group's object and enters it in the group's own list. The object
    // must already carry a SkillsGroup, because the component is used without a null check.
    SkillBase* AddSkill(Platform::SceneObject* group, bool damaging, const std::string& name) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name, group->GetTransform());
        SkillBase* skill = damaging ? o->AddComponent<StrikeSkill>() : o->AddComponent<SkillBase>();
        auto& entries = GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions");
        // Two levels with different texts, so a button that shows the wrong level's description is
        // noticed.
        entries.resize(2);
        GameTest::Field<std::string>(entries[0], "Description") = name + " one";
        GameTest::Field<std::string>(entries[1], "Description") = name + " two";
        group->GetComponent<SkillsGroup>()->Skills();
        GameTest::Field<std::vector<Platform::Ref<SkillBase>>>(*group->GetComponent<SkillsGroup>(), "_skills")
            .emplace_back(skill);
        // Inactive means not yet taken; the test later expects IsActive to turn true through the
        // choice alone.
        o->SetActive(false);
        return skill;
    }
};

TEST_P(UpgradeChoiceTest, FirstChoiceOffersDamagingSkillsOrResumes) {
    const Case& c = GetParam();
    Player* heroTemplate = GameTest::MakeHeroTemplate();
    Platform::SceneObject* skills = Platform::SceneObject::Create("Skills", heroTemplate->GetTransform());
    auto* controller = skills->AddComponent<SkillsController>();
    // These strings are the controller's field names, used both to look the field up and to name
    // the group's object, so renaming a field there means changing it here.
    const char* fields[] = {"_headSkillsGroup", "_rightHandSkillsGroup", "_leftHandSkillsGroup",
                            "_legsSkillsGroup", "_torsoSkillsGroup"};
    for (int g = 0; g < 5; ++g) {
        Platform::SceneObject* group = Platform::SceneObject::Create(fields[g], skills->GetTransform());
        GameTest::Field<Platform::Ref<SkillsGroup>>(*controller, fields[g]) =
            group->AddComponent<SkillsGroup>();
        AddSkill(group, false, std::string("Plain") + std::to_string(g));
        // The head group, index 0, alone receives damaging skills. With damaging at 1 the hero has
        // six skills: Plain0 to Plain4 and Strike0.
        for (int d = 0; g == 0 && d < c.damaging; ++d) {
            AddSkill(group, true, "Strike" + std::to_string(d));
        }
    }
    // The skills are hung on the template before the level is made from it, so the level gets a
    // hero with its groups complete.
    LevelManager* level = GameTest::MakeLevel(heroTemplate, {GameTest::MakePoint("P", {0, 0, 0})});

    Platform::SceneObject* pageObject = Platform::SceneObject::Create("Gameplay");
    // The page stays off while its private fields are filled in and is switched on once the panel
    // and buttons are in place, so it cannot wake half wired.
    pageObject->SetActive(false);
    auto* page = pageObject->AddComponent<PageGameplay>();
    Platform::SceneObject* panel = Platform::SceneObject::Create("Panel", pageObject->GetTransform());
    panel->SetActive(false);
    GameTest::Field<Platform::Ref<Platform::SceneObject>>(*page, "_upgradePanel") = panel;
    std::vector<UpgradeSkillButton*> buttons;
    for (int b = 0; b < c.buttons; ++b) {
        Platform::SceneObject* o = Platform::SceneObject::Create("Button", panel->GetTransform());
        auto* button = o->AddComponent<UpgradeSkillButton>();
        Platform::SceneObject* label = Platform::SceneObject::Create("Name", o->GetTransform());
        GameTest::Field<Platform::Ref<Platform::Text>>(*button, "_descriptionDisplay") =
            label->AddComponent<Platform::Text>();
        GameTest::Field<std::vector<Platform::Ref<UpgradeSkillButton>>>(*page, "_upgradeSkillButtons")
            .emplace_back(button);
        buttons.push_back(button);
    }
    pageObject->SetActive(true);

    Platform::LogCapture log;
    // No frame is run after this call: the offer, or the return to play, has to be settled by the
    // time StartLevel returns.
    level->StartLevel();
    EXPECT_EQ(level->CurrentLevelState(), c.expectState);
    std::vector<UpgradeSkillButton*> offered = page->OfferedButtons();
    // Fatal on a mismatch, since the checks below would say little about a wrong set of offers.
    ASSERT_EQ(static_cast<int>(offered.size()), c.expectOffered);
    // An open panel with nothing on it would leave the player stuck, so open must go together with
    // at least one offer.
    EXPECT_EQ(page->IsPanelOpen(), c.expectOffered > 0);
    for (UpgradeSkillButton* button : offered) {
        EXPECT_NE(dynamic_cast<IDamagableSkill*>(button->CurrentSkill()), nullptr)
            << "a first skill deals damage";
    }
    if (!offered.empty()) {
        SkillBase* skill = offered[0]->CurrentSkill();
        // Read before choosing, while the skill is at level 0 and its first entry is the one to
        // describe: Strike0 shows "Strike0 one".
        EXPECT_EQ(skill->GetDescription(), skill->GetSceneObject()->Name() + " one");
        EXPECT_TRUE(page->ChooseOffered(0, EUpgradeSource::Key));
        EXPECT_TRUE(skill->IsActive());
        EXPECT_EQ(skill->Level(), 1);
        // One choice has to undo the whole pause: the state returns to Gameplay, the panel closes
        // and time runs at full speed.
        EXPECT_EQ(level->CurrentLevelState(), ELevelState::Gameplay);
        EXPECT_FALSE(page->IsPanelOpen());
        EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
    }
}

// With plain skills alone the first choice has nothing to offer, even with five buttons. One
// damaging skill among six gives a single offer and the plain ones stay out. Without buttons that
// same skill cannot be shown, so the level goes on instead of waiting for a pick that cannot come.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeChoiceTest,
    ::testing::Values(Case{"OnlyPlainSkillsResume", 0, 5, 0, ELevelState::Gameplay},
                      Case{"OneDamagingSkillIsAlwaysOffered", 1, 5, 1, ELevelState::SelectionUpgrades},
                      Case{"NoButtonsResumeRatherThanFreeze", 1, 0, 0, ELevelState::Gameplay}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
