/*
 * Holds the current level in one shared reference that Current reads and SetCurrent overwrites, so
 * the latest registration wins.
 */
#include "game/level/ILevelRun.h"

#include "platform/core/Ref.h"

namespace Game {

namespace {
Platform::Ref<ILevelRun>& Registered() {
    static Platform::Ref<ILevelRun> level;
    return level;
}
} // namespace

ILevelRun* ILevelRun::Current() {
    return Registered().Get();
}

void ILevelRun::SetCurrent(const Platform::Object* owner, ILevelRun* level) {
    Registered() = Platform::Ref<ILevelRun>(owner, level);
}

} // namespace Game
