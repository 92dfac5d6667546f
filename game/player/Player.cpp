#include "game/player/Player.h"

#include "game/level/ICameraShakes.h"
#include "game/level/IHealthBarFactory.h"
#include "game/level/IHealthBarView.h"
#include "game/level/ILevelState.h"
#include "game/player/IPlayerSkills.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
#include "game/player/TopDownMovement.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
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
    if (PlayerHealth* health = _health.Get()) {
        health->OnTakeDamage.Subscribe(this, &Player::OnTakeDamage);
        health->OnDie.Subscribe(this, &Player::OnDied);
    }
    _stats->OnMoveSpeedCountChanged.Subscribe(this, &Player::OnMoveSpeedChanged);
    SpawnHealthBar();
}

void Player::SpawnHealthBar() {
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
    auto* component = dynamic_cast<Platform::Component*>(skills);
    _skillsController = Platform::Ref<Game::SkillsController>(component, &skills->Controller());
    _skillsObject = component->GetSceneObject();
}

void Player::FindBody() {
    // The model may be baked without an animator; then there is no pose to freeze.
    _animator = GetComponentInChildren<Platform::Animator>(true);
    Platform::Transform* skills = _skillsObject ? _skillsObject->GetTransform() : nullptr;
    for (Platform::Rigidbody* body : GetComponentsInChildren<Platform::Rigidbody>(true)) {
        // A skill's own bodies (a thrown hammer) are not the hero's to drop.
        if (skills == nullptr || !body->GetTransform()->IsChildOf(*skills)) {
            _ragdollParts.emplace_back(body);
        }
    }
    if (_ragdollParts.empty()) {
        LogWarning("has no rigid bodies on its model; the hero cannot fall as a ragdoll.");
    }
}

void Player::OnDied() {
    // Every skill stops with its controller's object; nothing starts them again.
    if (Platform::SceneObject* skills = _skillsObject.Get()) {
        skills->SetActive(false);
    }
    if (TopDownMovement* movement = _movement.Get()) {
        movement->DisableMovement();
    }
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    EnableRagdoll();
}

void Player::EnableRagdoll() {
    for (const Platform::Ref<Platform::Rigidbody>& part : _ragdollParts) {
        if (Platform::Rigidbody* body = part.Get()) {
            body->SetIsKinematic(false);
            if (auto* collider = body->GetComponent<Platform::Collider>()) {
                collider->SetEnabled(true);
            }
        }
    }
    _isRagdoll = true;
    OnRagdolled.Raise();
}

void Player::OnMoveSpeedChanged() {
    if (TopDownMovement* movement = _movement.Get()) {
        movement->SpeedMultiplier = _stats->MoveSpeed() / 100 + 1;
    }
}

} // namespace Game
