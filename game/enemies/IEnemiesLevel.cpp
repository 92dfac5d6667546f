/*
 * Holds the one registered level in a function-local static reference tied to its owner's
 * lifetime; a later registration replaces the earlier one.
 */
#include "game/enemies/IEnemiesLevel.h"

#include "platform/core/Ref.h"

namespace Game {

namespace {
Platform::Ref<IEnemiesLevel>& Registered() {
    static Platform::Ref<IEnemiesLevel> level;
    return level;
}
} // namespace

IEnemiesLevel* IEnemiesLevel::Current() {
    return Registered().Get();
}

void IEnemiesLevel::Register(const Platform::Object* owner, IEnemiesLevel* level) {
    Registered() = Platform::Ref<IEnemiesLevel>(owner, level);
}

} // namespace Game
