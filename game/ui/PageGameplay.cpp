/*
 * Runs the upgrade choice while the level waits for it. A level state change opens or closes the
 * panel; opening draws candidate skills from the hero's controller, deals them out to the buttons
 * and announces the offer. Keys and gamepad then pick through ChooseOffered, which passes the
 * choice on to the button. Indexes into the offer count only the buttons that show a skill, so
 * they can differ from positions in _upgradeSkillButtons.
 */
#include "game/ui/PageGameplay.h"

#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "game/player/Player.h"
#include "game/skills/SkillsController.h"
#include "game/ui/UpgradeSkillButton.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflect/Fields.h"

#include <array>
#include <string>

namespace Game {

using Platform::Input;

namespace {
// A key's place here is the index it picks among the offered buttons: Alpha3 picks index 2. Offers
// beyond the fifth have no number key.
constexpr std::array<Platform::Key, 5> ChoiceKeys{Platform::Key::Alpha1, Platform::Key::Alpha2,
                                                  Platform::Key::Alpha3, Platform::Key::Alpha4,
                                                  Platform::Key::Alpha5};
} // namespace

Platform::Event<const std::vector<SkillBase*>&>& PageGameplay::OnUpgradePanelOpened() {
    // A single event serves every page and is created on the first call, so listeners can
    // subscribe before a page exists.
    static Platform::Event<const std::vector<SkillBase*>&> event;
    return event;
}

void PageGameplay::Reflect(Platform::Fields& f) {
    Page_SUI::Reflect(f);
    f("_upgradePanel", _upgradePanel);
    f("_upgradeSkillButtons", _upgradeSkillButtons);
    f("_keyboardChoice", _keyboardChoice);
    f("_highlightScale", _highlightScale);
}

void PageGameplay::Awake() {
    ILevelRun* level = ILevelRun::Current();
    if (level == nullptr) {
        LogError("there is no level; the upgrade panel never opens.");
        return;
    }
    level->LevelStateChanged().Subscribe(this, &PageGameplay::OnLevelStateChanged);
}

void PageGameplay::OnLevelStateChanged() {
    const ILevelState* level = ILevelState::Current();
    if (level != nullptr && level->CurrentLevelState() == ELevelState::SelectionUpgrades) {
        OpenUpgradePanel();
    } else {
        CloseUpgradePanel();
    }
}

void PageGameplay::OpenUpgradePanel() {
    // The buttons are filled before the panel is shown. On false the level has already been told
    // to resume, so the panel must not open.
    if (!SetupSkillButtons()) {
        return;
    }
    if (Platform::SceneObject* panel = _upgradePanel.Get()) {
        panel->SetActive(true);
    } else {
        LogError("_upgradePanel is not set; the offer cannot be shown.");
    }
    // A highlight left from the last choice may lie outside the new offer, so each opening starts
    // at the first button.
    _highlighted = 0;
    Highlight(_highlighted);
    if (SFXManager* sounds = SFXManager::Instance()) {
        AudioClipExtensions::Play(sounds->OpenSkillsPanel(), 1, 1);
    }
    std::vector<SkillBase*> offered;
    // The list is taken from the buttons and not from the candidates, so skills that found no
    // button are not announced.
    for (UpgradeSkillButton* button : OfferedButtons()) {
        offered.push_back(button->CurrentSkill());
    }
    OnUpgradePanelOpened().Raise(offered);
}

void PageGameplay::CloseUpgradePanel() {
    if (Platform::SceneObject* panel = _upgradePanel.Get()) {
        panel->SetActive(false);
    }
}

std::vector<SkillBase*> PageGameplay::Candidates() const {
    const ILevelRun* level = ILevelRun::Current();
    Player* hero = level != nullptr ? level->Hero() : nullptr;
    SkillsController* controller = hero != nullptr ? hero->SkillsController() : nullptr;
    if (controller == nullptr) {
        LogError("the hero has no SkillsController; there is nothing to offer.");
        return {};
    }
    // A hero without a skill is offered damaging ones only, drawn from every group's
    // damaging skills, so the first choice never leaves it unable to fight.
    if (controller->GetActiveSkills().empty()) {
        return controller->GetRandomDamagingSkills();
    }
    return controller->GetRandomSkills();
}

bool PageGameplay::SetupSkillButtons() {
    std::vector<SkillBase*> candidates = Candidates();
    // With no candidates the level resumes, yet the loop below still runs: it turns every button
    // off, so no old offer stays active.
    if (candidates.empty()) {
        if (ILevelRun* level = ILevelRun::Current()) {
            level->ResumeGameplay();
        }
    }
    size_t shown = 0;
    for (size_t i = 0; i < _upgradeSkillButtons.size(); ++i) {
        UpgradeSkillButton* button = _upgradeSkillButtons[i].Get();
        if (button == nullptr) {
            LogError("_upgradeSkillButtons[" + std::to_string(i) + "] is missing; it is skipped.");
            continue;
        }
        bool offers = shown < candidates.size();
        button->GetSceneObject()->SetActive(offers);
        if (offers) {
            // The candidate index advances only when a button takes one, so a missing button loses
            // no offer. With three candidates and four entries of which the second is missing,
            // entries 0, 2 and 3 show candidates 0, 1 and 2.
            button->Setup(candidates[shown++]);
        }
    }
    if (shown < candidates.size()) {
        LogWarning("the panel has " + std::to_string(shown) + " buttons for " +
                   std::to_string(candidates.size()) + " offers; the rest are not offered.");
    }
    if (!candidates.empty() && shown == 0) {
        // Nothing can be picked: waiting here would freeze the level for good.
        LogError("_upgradeSkillButtons has no button; the level resumes without a choice.");
        if (ILevelRun* level = ILevelRun::Current()) {
            level->ResumeGameplay();
        }
        return false;
    }
    return !candidates.empty();
}

bool PageGameplay::IsPanelOpen() const {
    Platform::SceneObject* panel = _upgradePanel.Get();
    // The state in the hierarchy counts, so an active panel under an inactive parent is treated as
    // closed and takes no keys.
    return panel != nullptr && panel->ActiveInHierarchy();
}

std::vector<UpgradeSkillButton*> PageGameplay::OfferedButtons() const {
    std::vector<UpgradeSkillButton*> buttons;
    for (const auto& ref : _upgradeSkillButtons) {
        UpgradeSkillButton* button = ref.Get();
        // The button's own active flag is tested, not the hierarchy's, so the offer can be listed
        // even while the panel around it is inactive.
        if (button != nullptr && button->GetSceneObject()->ActiveSelf() &&
            button->CurrentSkill() != nullptr) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

bool PageGameplay::ChooseOffered(size_t index, EUpgradeSource source) {
    if (!IsPanelOpen()) {
        return false;
    }
    std::vector<UpgradeSkillButton*> buttons = OfferedButtons();
    if (index >= buttons.size()) {
        return false;
    }
    // The size is one past the last index, so it matches no button and every scale goes back to 1.
    Highlight(buttons.size()); // no highlight left on a button of a closed panel
    buttons[index]->Choose(source);
    return true;
}

void PageGameplay::Update() {
    if (_keyboardChoice && IsPanelOpen()) {
        ReadChoiceKeys();
    }
}

void PageGameplay::ReadChoiceKeys() {
    for (size_t i = 0; i < ChoiceKeys.size(); ++i) {
        if (Input::GetKeyDown(ChoiceKeys[i])) {
            ChooseOffered(i, EUpgradeSource::Key);
            // A number key ends the reading for this frame even if it picked nothing, as key 5
            // does with three offers.
            return;
        }
    }
    size_t count = OfferedButtons().size();
    // Besides having nothing to pick, a count of zero would make the remainders below divide by
    // zero.
    if (count == 0) {
        return;
    }
    using Platform::GamepadButton;
    if (Input::GetGamepadButtonDown(GamepadButton::DPadDown) ||
        Input::GetGamepadButtonDown(GamepadButton::DPadRight)) {
        Highlight((_highlighted + 1) % count);
    } else if (Input::GetGamepadButtonDown(GamepadButton::DPadUp) ||
               Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) {
        // The index is unsigned, so count is added before 1 is taken away. With three offers,
        // stepping back from 0 gives (0 + 3 - 1) % 3 = 2, and stepping forward from 2 gives 0.
        Highlight((_highlighted + count - 1) % count);
    } else if (Input::GetGamepadButtonDown(GamepadButton::South) ||
               Input::GetKeyDown(Platform::Key::Return)) {
        ChooseOffered(_highlighted, EUpgradeSource::Key);
    }
}

void PageGameplay::Highlight(size_t index) {
    _highlighted = index;
    std::vector<UpgradeSkillButton*> buttons = OfferedButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Every offered button gets a scale, which also shrinks the one highlighted before. With
        // _keyboardChoice off they all stay at 1.
        float scale = _keyboardChoice && i == index ? _highlightScale : 1.0f;
        buttons[i]->GetTransform()->SetLocalScale(glm::vec3(scale));
    }
}

} // namespace Game
