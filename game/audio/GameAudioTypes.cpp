/*
 * Registers SFXManager and ButtonClickImpact with the type registry in a single call.
 */
#include "game/audio/GameAudioTypes.h"

#include "game/audio/ButtonClickImpact.h"
#include "game/audio/SFXManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameAudioTypes::Register() {
    Platform::TypeRegistry::Register<SFXManager, ButtonClickImpact>();
}

} // namespace Game
