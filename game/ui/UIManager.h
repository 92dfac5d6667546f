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

namespace Game {

// The root of the level's interface, and the maker of its health bars. The level sets
// it up after the hero exists; the bars are asked for earlier, while the hero and the
// enemies are created, so making them needs nothing that set-up does.
class UIManager : public Platform::Behaviour, public IInitializable, public IHealthBarFactory {
public:
    static constexpr std::string_view ContentName = "UIManager";
    // The level's pages are not part of the interface yet, so there is nothing to show
    // when the level sets the interface up.
    void Initialize() override {}
    // Whether a page of the interface offers the upgrade choice; until one does, the
    // level's controls close the choice at once.
    bool HasUpgradePanel() const { return false; }

    // A new bar, cloned from the template under the views container; null, with an
    // error the first time, when either is missing.
    HealthBarView* SpawnHealthBar() override;

    Platform::Transform* ViewsContainer() const { return _viewsContainer.Get(); }

    void Reflect(Platform::Fields& f) override;

private:
    Platform::Ref<Platform::Transform> _viewsContainer;
    Platform::Ref<HealthBarView> _healthBarViewTemplate;
    // Every enemy asks for a bar; a scene without a template says so once.
    bool _reportedMissing = false;
};

} // namespace Game
