/*
 * Registers the pickup and particle components in one call; PoolMono::TypeName can then report
 * their content names instead of the raw typeid ones.
 */
#include "game/enemies/PickupTypes.h"

#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/enemies/Heart.h"
#include "game/enemies/HeartsSpawner.h"
#include "game/enemies/SmartParticle.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void PickupTypes::Register() {
    Platform::TypeRegistry::Register<ExperiencesItem, ExperiencesPool, Heart, HeartsSpawner, SmartParticle>();
}

} // namespace Game
