#pragma once

// The enemy level with what the hero's attack skills reach for: a left-eye pivot and an
// IK controller on the hero, a head on every enemy, a camera rig that counts the hit
// shakes, and a journal of every hit a skill lands.

#include "game/flow/CameraController.h"
#include "game/player/IkController.h"
#include "game/player/Player.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SkillTest {

// Height of the hero's eye and of an enemy's head: a level beam crosses the enemies'
// bodies, which reach up to 1.8.
constexpr float EyeHeight = 1.5f;

class SkillLevelFixture : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        rig = MakeRig();
        rig->OnShakePlayed.Subscribe([this](const char* shake) {
            if (std::strcmp(shake, Game::CameraController::EnemyTakeDamage.name) == 0) {
                ++enemyShakes;
            }
        });
        levelParts = [this](Game::LevelManager& l) {
            GameTest::Field<Platform::Ref<Game::CameraController>>(l, "CameraController") = rig;
            Game::Player* heroTemplate =
                GameTest::Field<Platform::Ref<Game::Player>>(l, "_playerTemplate").Get();
            Platform::SceneObject* eye = Child("LeftEye", heroTemplate->GetTransform());
            eye->GetTransform()->SetLocalPosition({0, EyeHeight, 0});
            GameTest::Field<Platform::Ref<Platform::Transform>>(
                GameTest::Field<Game::Player::PlayerPivots>(*heroTemplate, "Pivots"), "LeftEye") =
                eye->GetTransform();
            Child("Model", heroTemplate->GetTransform())->AddComponent<Game::IkController>();
        };
        decorateEnemy = [](Game::Enemy& enemy) {
            Platform::SceneObject* head = Child("Head", enemy.GetTransform());
            head->GetTransform()->SetLocalPosition({0, EyeHeight, 0});
            Platform::SceneObject* center = Child("Center", enemy.GetTransform());
            center->GetTransform()->SetLocalPosition({0, 1, 0});
            GameTest::Field<Platform::Ref<Platform::Transform>>(enemy, "Head") = head->GetTransform();
            GameTest::Field<Platform::Ref<Platform::Transform>>(enemy, "Center") = center->GetTransform();
        };
        _hits = Game::SkillDamage::OnHit().Subscribe(
            [this](const Game::SkillDamage::Hit& hit) { ++hitsOn[hit.enemy]; });
        Build();
        StartPlaying();
        // The enemies of a test are the ones it places; a wave's newcomers would walk in.
        waves->StopAllRoutines();
    }

    void TearDown() override { Game::SkillDamage::OnHit().Unsubscribe(_hits); }

    // An object below `parent` in the parent's scene (the template scene for templates).
    static Platform::SceneObject* Child(const std::string& name, Platform::Transform* parent) {
        return Platform::SceneObject::CreateWithTransform(
            name, parent, std::make_unique<Platform::Transform>(), parent->GetSceneObject()->GetScene());
    }

    // A held object at the hero's feet: its components wait for Release, as when content loads.
    Platform::SceneObject* HeldAtHero(const std::string& name) {
        Platform::SceneObject* o = Platform::SceneObject::CreateWithTransform(
            name, nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        o->GetTransform()->SetPosition(hero->GetTransform()->Position());
        return o;
    }

    static Game::CameraController* MakeRig() {
        Platform::SceneObject* o = Platform::SceneObject::CreateWithTransform(
            "Rig", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        Platform::SceneObject* lens = Platform::SceneObject::Create("Camera", o->GetTransform());
        lens->GetTransform()->SetLocalPosition({0, 21, -13.5f});
        auto* controller = o->AddComponent<Game::CameraController>();
        GameTest::Field<Platform::Ref<Platform::Camera>>(*controller, "_camera") =
            lens->AddComponent<Platform::Camera>();
        o->Release();
        return controller;
    }

    float Health(const Game::Enemy* enemy) const { return enemy->Health()->CurrentHealth(); }
    int HitsOn(const Game::Enemy* enemy) const {
        auto it = hitsOn.find(enemy);
        return it == hitsOn.end() ? 0 : it->second;
    }

    Game::CameraController* rig = nullptr;
    int enemyShakes = 0;
    std::map<const Game::Enemy*, int> hitsOn;

private:
    Platform::EventToken _hits{};
};

} // namespace SkillTest
