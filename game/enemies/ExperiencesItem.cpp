/*
 * Takes an experience item through a cycle that begins when it is enabled and ends when it
 * deactivates itself. Enabling opens the collider and starts the spin. A touch by an object with a
 * Player closes the collider, grants the experience and starts a short flight, whose completion
 * calls Return. The collider's enabled flag is thus what tells a lying item from one in flight.
 */
#include "game/enemies/ExperiencesItem.h"

#include "game/audio/SFXManager.h"
#include "game/enemies/PickupEvents.h"
#include "game/enemies/PickupFeedback.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "quickprototyping/TweenExtensions.h"

namespace Game {

void ExperiencesItem::Reflect(Platform::Fields& f) {
    f("_experiencesValue", _experiencesValue);
    f("_model", _model);
}

void ExperiencesItem::Awake() {
    _collider = GetComponent<Platform::Collider>();
    if (!_collider) {
        LogError("its object has no collider; the hero cannot collect it.");
    }
    if (!_model) {
        LogWarning("_model is not set; the item does not spin.");
    }
}

bool ExperiencesItem::IsCollectable() const {
    const Platform::Collider* collider = _collider.Get();
    // An item in flight is still active, so the collider test is what rules it out.
    return collider != nullptr && collider->Enabled() && IsActiveAndEnabled();
}

void ExperiencesItem::OnEnable() {
    if (Platform::Collider* collider = _collider.Get()) {
        // The previous collection switched it off; without this a reused item could not be touched
        // again.
        collider->SetEnabled(true);
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_rotateTween, false);
    if (Platform::Transform* model = _model.Get()) {
        // Each loop adds a full turn at constant speed, so the endless spin shows no jump or pause
        // where loops meet.
        _rotateTween =
            Platform::Tweens::Rotate(model, {0, 360, 0}, SpinSeconds, Platform::RotateMode::FullAngle)
                .SetLoops(-1, Platform::LoopType::Incremental)
                .SetEase(Platform::Ease::Linear);
    }
}

void ExperiencesItem::OnDisable() {
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_rotateTween, false);
}

void ExperiencesItem::OnTriggerEnter(Platform::Collider& other) {
    Player* player = other.GetSceneObject()->GetComponent<Player>();
    if (player == nullptr) {
        return;
    }
    // Collected once: the trigger goes quiet for the flight.
    if (Platform::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
    // A hero without this component gains nothing and no event is raised, but the item still flies
    // and returns.
    if (PlayerExperiences* experiences = player->Experiences()) {
        experiences->AddExperiences(_experiencesValue);
        PickupEvents::OnCollected().Raise(EPickupKind::Experience, static_cast<float>(_experiencesValue));
    }
    QuickPrototyping::TweenExtensions::KillIfActiveAndPlaying(_moveTween, false);
    // The target is fixed at the touch: a hero standing at height 0 gives an end point at height
    // 1, and the flight does not follow later movement.
    glm::vec3 target = player->GetTransform()->Position() + glm::vec3(0, FlightHeight, 0);
    _moveTween =
        Platform::Tweens::Move(GetTransform(), target, FlightSeconds).OnComplete([this] { Return(); }, this);
    // A varied pitch keeps many pickups in a row from sounding identical.
    float pitch = Platform::Random::Range(0.8f, 1.2f);
    PickupFeedback::Collected([](const SFXManager& s) -> const PickupFeedback::Clip& { return s.TakeExp(); },
                              0.5f, pitch);
}

void ExperiencesItem::Return() {
    GetSceneObject()->SetActive(false);
}

} // namespace Game
