#include "game/ui/UIManager.h"

#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"

#include <string>

namespace Game {

void UIManager::Reflect(Platform::Fields& f) {
    f("_viewsContainer", _viewsContainer);
    f("_healthBarViewTemplate", _healthBarViewTemplate);
}

HealthBarView* UIManager::SpawnHealthBar() {
    HealthBarView* original = _healthBarViewTemplate.Get();
    Platform::Transform* container = _viewsContainer.Get();
    if (original == nullptr || container == nullptr) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            LogError(std::string(original == nullptr ? "_healthBarViewTemplate" : "_viewsContainer") +
                     " is not set; no health bars are shown.");
        }
        return nullptr;
    }
    return Platform::Cloner::Instantiate(*original, container);
}

} // namespace Game
