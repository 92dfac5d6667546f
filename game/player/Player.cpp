#include "game/player/Player.h"

#include "game/level/ICameraShakes.h"
#include "game/level/IHealthBarFactory.h"
#include "game/level/IHealthBarView.h"
#include "game/level/ILevelState.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerStats.h"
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

    if (PlayerHealth* health = _health.Get()) {
        health->OnTakeDamage.Subscribe(this, &Player::OnTakeDamage);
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

void Player::OnMoveSpeedChanged() {
    if (TopDownMovement* movement = _movement.Get()) {
        movement->SpeedMultiplier = _stats->MoveSpeed() / 100 + 1;
    }
}

} // namespace Game
