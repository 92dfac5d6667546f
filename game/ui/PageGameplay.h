#pragma once

#include "game/ui/EUpgradeSource.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "smartui/Page_SUI.h"

#include <string_view>
#include <vector>

namespace Game {

class SkillBase;
class UpgradeSkillButton;

// The page shown while the level runs. Each time the level stops for a choice it fills
// the upgrade panel with the offered skills; in every other state the panel is closed.
class PageGameplay : public SmartUI::Page_SUI {
public:
    static constexpr std::string_view ContentName = "PageGameplay";

    // Raised when the panel opens, with the skills it offers in button order.
    static Platform::Event<const std::vector<SkillBase*>&>& OnUpgradePanelOpened();

    void OpenUpgradePanel();
    void CloseUpgradePanel();
    // Fills the buttons; false, with the level resumed, when there is nothing to offer.
    bool SetupSkillButtons();

    bool IsPanelOpen() const;
    // The buttons that show an offer now, in array order.
    std::vector<UpgradeSkillButton*> OfferedButtons() const;
    // The choice through the keys' path: the offer at `index` among the shown buttons.
    bool ChooseOffered(size_t index, EUpgradeSource source);
    bool HasUpgradePanel() const { return _upgradePanel.Get() != nullptr; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnLevelStateChanged();
    std::vector<SkillBase*> Candidates() const;
    void ReadChoiceKeys();
    void Highlight(size_t index);

    Platform::Ref<Platform::SceneObject> _upgradePanel;
    std::vector<Platform::Ref<UpgradeSkillButton>> _upgradeSkillButtons;
    // Off leaves the choice to taps alone; on, keys 1 to 5 pick an offer, and a
    // gamepad's d-pad moves a highlight that its A button picks.
    bool _keyboardChoice = false;
    float _highlightScale = 1.06f;

    size_t _highlighted = 0;
};

} // namespace Game
