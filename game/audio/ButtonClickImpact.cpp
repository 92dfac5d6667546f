/*
 * Connects the click of the Button on the same object to Play, which taps and then sounds. Content
 * can reach the same Play by its bound name.
 */
#include "game/audio/ButtonClickImpact.h"

#include "appcore/VibroManager.h"
#include "game/audio/AudioClipExtensions.h"
#include "game/audio/SFXManager.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace Game {

void ButtonClickImpact::Awake() {
    if (auto* button = GetComponent<Platform::Button>()) {
        button->OnClick().AddListener([this] { Play(); }, this);
    }
}

void ButtonClickImpact::Play() {
    // The tap comes before the manager lookup, so a scene without an SFXManager still gets it.
    AppCore::VibroManager::Instance()->Call(AppCore::VibroType::ImpactMedium);
    if (SFXManager* sounds = SFXManager::Instance()) {
        AudioClipExtensions::Play(sounds->ButtonClick(), 1, 1);
    } else {
        LogError("the scene has no SFXManager; no click sound.");
    }
}

void ButtonClickImpact::Bind(Platform::MethodBinder<ButtonClickImpact>& bind) {
    bind("Play", &ButtonClickImpact::Play);
}

} // namespace Game
