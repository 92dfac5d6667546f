/*
 * Takes a heart from its pop-up to its arrival at the hero. Enabling opens the collider and grows
 * the heart from nothing, and Update turns it. A touch by an object with a Player closes the
 * collider and starts the flight, and Arrive heals at its end. Healing and the collected event
 * wait for the arrival, while the pickup feedback plays at the touch.
 */
#include "game/enemies/Heart.h"

#include "game/audio/SFXManager.h"
#include "game/enemies/PickupEvents.h"
#include "game/enemies/PickupFeedback.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vectors.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void Heart::Reflect(Platform::Fields& f) {
    f("_health", _health);
}

void Heart::Awake() {
    _collider = GetComponent<Platform::Collider>();
    if (!_collider) {
        LogError("its object has no collider; the hero cannot collect it.");
    }
}

bool Heart::IsCollectable() const {
    const Platform::Collider* collider = _collider.Get();
    return collider != nullptr && collider->Enabled() && IsActiveAndEnabled();
}

void Heart::OnEnable() {
    if (Platform::Collider* collider = _collider.Get()) {
        // A reused heart comes back with the collider its last touch switched off.
        collider->SetEnabled(true);
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_scaleTween, false);
    // A reused heart may still have its full size, so it is shrunk first for the pop to show
    // again.
    GetTransform()->SetLocalScale(glm::vec3(0));
    _scaleTween =
        Platform::Tweens::Scale(GetTransform(), glm::vec3(1), PopSeconds).SetEase(Platform::Ease::OutBack);
}

void Heart::Update() {
    // Scaled by frame time, so the speed does not depend on frame rate: at 50 degrees per second a
    // full turn takes 7.2 seconds.
    GetTransform()->Rotate(Platform::Vectors::Up, TurnSpeed * Platform::Time::DeltaTime());
}

void Heart::OnTriggerEnter(Platform::Collider& other) {
    Player* player = other.GetSceneObject()->GetComponent<Player>();
    if (player == nullptr) {
        return;
    }
    if (Platform::Collider* collider = _collider.Get()) {
        // Closed before the flight, so that one heart cannot be collected twice on its way.
        collider->SetEnabled(false);
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_moveTween, false);
    // Held as a reference rather than a raw pointer, so Arrive can test whether the hero still
    // exists.
    Platform::Ref<Player> hero(player);
    _moveTween = Platform::Tweens::Move(GetTransform(), player->GetTransform()->Position(), FlightSeconds)
                     .OnComplete([this, hero] { Arrive(hero); }, this);
    PickupFeedback::Collected([](const SFXManager& s) -> const PickupFeedback::Clip& { return s.TakeHP(); },
                              0.7f, 1.0f);
}

void Heart::Arrive(Platform::Ref<Player> player) {
    // The hero may have died, or the level been torn down, during the flight: a fallen
    // hero is not healed back to life.
    PlayerHealth* health = player ? player->Health() : nullptr;
    if (health != nullptr && !health->IsDead()) {
        health->AddHealth(_health);
        PickupEvents::OnCollected().Raise(EPickupKind::Heart, _health);
    }
    // Runs whether or not anyone was healed, so the heart becomes free for reuse.
    GetSceneObject()->SetActive(false);
}

} // namespace Game
