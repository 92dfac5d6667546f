#include "game/level/ILevelState.h"

#include "platform/core/Ref.h"

namespace Game {

namespace {
// Built on first use, so a call made during another file's static initialization still finds a
// constructed reference.
Platform::Ref<const ILevelState>& Registered() {
    static Platform::Ref<const ILevelState> level;
    return level;
}
} // namespace

const ILevelState* ILevelState::Current() {
    return Registered().Get();
}

void ILevelState::SetCurrent(const Platform::Object* owner, const ILevelState* level) {
    Registered() = Platform::Ref<const ILevelState>(owner, level);
}

} // namespace Game
