/*
 * Ties the content names of one enemy kind's settings to the members they fill.
 */
#include "game/enemies/EnemyCharacteristics.h"

#include "game/enemies/Enemy.h"
#include "platform/reflect/Fields.h"

namespace Game {

void EnemyCharacteristics::Reflect(Platform::Fields& f) {
    f("EnemyTemplate", EnemyTemplate);
    f("Speed", Speed);
    f("Damage", Damage);
}

} // namespace Game
