#include "game/audio/GameAudioTypes.h"

#include "game/audio/ButtonClickImpact.h"
#include "game/audio/SFXManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void GameAudioTypes::Register() {
    Platform::TypeRegistry::RegisterComponent<SFXManager>("SFXManager");
    Platform::TypeRegistry::RegisterComponent<ButtonClickImpact>("ButtonClickImpact");
    Platform::TypeRegistry::RegisterMethod<ButtonClickImpact>("ButtonClickImpact", "Play",
                                                              &ButtonClickImpact::Play);
    Platform::TypeRegistry::RegisterMethod<SFXManager>("SFXManager", "PlayLazer", &SFXManager::PlayLazer);
    Platform::TypeRegistry::RegisterMethod<SFXManager>("SFXManager", "StopLazer", &SFXManager::StopLazer);
}

} // namespace Game
