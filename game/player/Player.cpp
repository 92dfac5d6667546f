/*
 * Assembles the hero in Awake and then reacts to events. Awake creates the stats and the
 * experience counter, looks up the components on and below the hero's object, subscribes to health
 * and speed events, and asks the level for a health bar. From then on damage shakes the camera, a
 * speed upgrade changes the mover's multiplier, and death shuts the hero down. Components that
 * were not found stay null, and the handlers skip them.
 */
#include "game/player/Player.h"

#include "game/level/ICameraShakes.h"
#include "game/level/IHealthBarFactory.h"
#include "game/level/IHealthBarView.h"
#include "game/level/ILevelState.h"
#include "game/player/CharacterAnimatorController.h"
#include "game/player/IPlayerSkills.h"
#include "game/player/IkController.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "game/player/RagdollController.h"
#include "game/player/TopDownMovement.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"

namespace Game {

void Player::PlayerPivots::Reflect(Platform::Fields& f) {
    f("LeftEye", _leftEye);
    f("RightEye", _rightEye);
    f("LeftHand", _leftHand);
    f("RightHand", _rightHand);
}

void Player::Reflect(Platform::Fields& f) {
    f("Pivots", _pivots);
    f("HealthPointer", _healthPointer);
}

void Player::Awake() {
    // Created first because the health component shares these stats from Setup on, and the speed
    // subscription below needs them too.
    _stats = std::make_shared<PlayerStats>();
    _experiences = std::make_shared<PlayerExperiences>();

    _health = GetComponent<PlayerHealth>();
    if (PlayerHealth* health = _health.Get()) {
        health->Setup(_stats);
    } else {
        LogError("its object has no PlayerHealth; the hero cannot be hurt.");
    }

    _movement = GetComponent<TopDownMovement>();
    if (!_movement) {
        LogError("its object has no TopDownMovement; the hero cannot move.");
    }

    FindSkillsController();
    FindBody();
    // Subscribed only after the two Find calls, because OnDied works through the references they
    // fill.
    if (PlayerHealth* health = _health.Get()) {
        health->OnTakeDamage.Subscribe(this, &Player::OnTakeDamage);
        health->OnDie.Subscribe(this, &Player::OnDied);
    }
    _stats->OnMoveSpeedCountChanged.Subscribe(this, &Player::OnMoveSpeedChanged);
    SpawnHealthBar();
}

void Player::SpawnHealthBar() {
    // The level, its bar factory and the bar itself may each be absent; the hero then simply has
    // no bar.
    const ILevelState* level = ILevelState::Current();
    IHealthBarFactory* bars = level != nullptr ? level->HealthBars() : nullptr;
    IHealthBarView* bar = bars != nullptr ? bars->SpawnHealthBar() : nullptr;
    // The bar stays as its template was authored: the hero never shows or hides it.
    if (bar != nullptr) {
        bar->Init(_healthPointer.Get(), _health.Get());
    }
}

void Player::OnTakeDamage() {
    const ILevelState* level = ILevelState::Current();
    if (ICameraShakes* camera = level != nullptr ? level->CameraShakes() : nullptr) {
        camera->PlayerTakeDamageShake();
    }
}

void Player::FindSkillsController() {
    IPlayerSkills* skills = GetComponentInChildren<IPlayerSkills>(true);
    if (skills == nullptr) {
        LogWarning("has no SkillsController below it; the hero gets no upgrades.");
        return;
    }
    // IPlayerSkills is a plain interface, not a component, so a cast across to the component side
    // is needed to reach the scene object. That object is kept because OnDied switches it off as a
    // whole.
    auto* component = dynamic_cast<Platform::Component*>(skills);
    _skillsController = Platform::Ref<Game::SkillsController>(component, &skills->Controller());
    _skillsObject = component->GetSceneObject();
}

void Player::FindBody() {
    _characterAnimatorController = GetComponent<CharacterAnimatorController>();
    _ragdollController = GetComponent<RagdollController>();
    if (!_ragdollController) {
        LogWarning("has no RagdollController; the hero cannot fall as a ragdoll.");
    }
    // Searched below the hero as well, inactive objects included, because this component sits
    // beside the model's animator rather than on the root.
    _ikController = GetComponentInChildren<Game::IkController>(true);
}

bool Player::IsRagdoll() const {
    const RagdollController* ragdoll = _ragdollController.Get();
    return ragdoll != nullptr && ragdoll->IsRagdoll();
}

size_t Player::RagdollPartCount() const {
    const RagdollController* ragdoll = _ragdollController.Get();
    return ragdoll != nullptr ? ragdoll->PartCount() : 0;
}

void Player::OnDied() {
    // Every skill stops with its controller's object; nothing starts them again.
    if (Platform::SceneObject* skills = _skillsObject.Get()) {
        skills->SetActive(false);
    }
    // Movement and animation stop before the ragdoll starts, so neither is still driving the hero
    // when physics takes over the bones.
    if (TopDownMovement* movement = _movement.Get()) {
        movement->DisableMovement();
    }
    if (CharacterAnimatorController* animation = _characterAnimatorController.Get()) {
        animation->DisableAnimator();
    }
    if (RagdollController* ragdoll = _ragdollController.Get()) {
        ragdoll->EnableRagdoll();
        // Raised after EnableRagdoll, so listeners already see IsRagdoll return true. A hero
        // without a RagdollController dies without this event.
        OnRagdolled.Raise();
    }
}

void Player::OnMoveSpeedChanged() {
    if (TopDownMovement* movement = _movement.Get()) {
        // Turns a percentage bonus into a factor: 0 gives 1, and 25 gives 1.25. It is worked out
        // from the total each time, so two upgrades of 10 give 1.2 and do not compound.
        movement->SpeedMultiplier = _stats->MoveSpeed() / 100 + 1;
    }
}

} // namespace Game
