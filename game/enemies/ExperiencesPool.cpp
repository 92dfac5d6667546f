/*
 * Builds a pool of experience items on waking and places one on request. SpawnExperiencesItem
 * takes a free item, moves it and then raises the placed event with its value and position.
 * Without a template the pool stays null, and each request returns null.
 */
#include "game/enemies/ExperiencesPool.h"

#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/PickupEvents.h"
#include "platform/reflect/Fields.h"

namespace Game {

void ExperiencesPool::Reflect(Platform::Fields& f) {
    f("_experiencesItemTemplate", _experiencesItemTemplate);
}

void ExperiencesPool::Awake() {
    if (!_experiencesItemTemplate) {
        LogError("_experiencesItemTemplate is not set; killed enemies leave no experience.");
        return;
    }
    _experiencesPool = std::make_unique<PoolMono<ExperiencesItem>>(_experiencesItemTemplate.Get(),
                                                                   InitialCount, GetTransform(), true);
}

ExperiencesItem* ExperiencesPool::SpawnExperiencesItem(glm::vec3 position) {
    if (!_experiencesPool) {
        return nullptr;
    }
    ExperiencesItem* item = _experiencesPool->GetFreeElement();
    if (item == nullptr) {
        return nullptr;
    }
    // The item is already active here, and it is moved before the event so that listeners find it
    // in place.
    item->GetTransform()->SetPosition(position);
    PickupEvents::OnPlaced().Raise(EPickupKind::Experience, static_cast<float>(item->ExperiencesValue()),
                                   position);
    return item;
}

} // namespace Game
