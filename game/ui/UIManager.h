#pragma once

#include "game/level/IHealthBarFactory.h"
#include "game/level/IInitializable.h"
#include "game/ui/HealthBarView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace Platform {
class Fields;
class Transform;
} // namespace Platform

namespace SmartUI {
class Page_SUI;
}

namespace Game {

class PageGameplay;

// The root of the level's interface: it swaps the pages as the level moves on, and
// makes the health bars. The level sets it up after the hero exists; the bars are asked
// for earlier, while the hero and the enemies are created, so making them needs
// nothing that set-up does.
class UIManager : public Platform::Behaviour, public IInitializable, public IHealthBarFactory {
public:
    static constexpr std::string_view ContentName = "UIManager";
    // Shows the player page and the start page, then follows the level's state.
    void Initialize() override;
    // Whether the gameplay page offers the upgrade choice; without one, the level's
    // controls close the choice at once.
    bool HasUpgradePanel() const;
    PageGameplay* Gameplay() const;

    // A new bar, cloned from the template under the views container; null, with an
    // error the first time, when either is missing.
    HealthBarView* SpawnHealthBar() override;

    Platform::Transform* ViewsContainer() const { return _viewsContainer.Get(); }

    void Reflect(Platform::Fields& f) override;

private:
    void OnLevelStateChanged();

    Platform::Ref<SmartUI::Page_SUI> _startPage;
    Platform::Ref<SmartUI::Page_SUI> _gameplayPage;
    Platform::Ref<SmartUI::Page_SUI> _losePage;
    Platform::Ref<SmartUI::Page_SUI> _playerPage;
    Platform::Ref<Platform::Transform> _viewsContainer;
    Platform::Ref<HealthBarView> _healthBarViewTemplate;
    // Every enemy asks for a bar; a scene without a template says so once.
    bool _reportedMissing = false;
};

} // namespace Game
