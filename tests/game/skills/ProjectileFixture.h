/*
 * Plays projectiles against a real level and records whom each skill hit, with what damage and
 * when. SetUp works in a fixed order: the hero template gets its hands before the level is built
 * from it, the waves are moved away before play starts, and the clock's zero is taken last, so hit
 * times and Now share one origin. Templates are configured field by field, then Clone puts a live
 * copy into the scene under a bare owning skill. Tests advance the host in steps of a sixtieth of
 * a second, and the journal fills as those frames run.
 */
#pragma once

// A level in play with standing enemies near a standing hero, the projectile templates
// built in code the way their prefabs are authored, and a journal of every skill hit.

#include "game/enemies/SmartParticle.h"
#include "game/player/IkController.h"
#include "game/skills/ProjectileBomb.h"
#include "game/skills/ProjectileStaticMoving.h"
#include "game/skills/ProjectileToTarget.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <vector>

namespace ProjectileTest {

class ProjectileFixture : public EnemyTest::EnemyFixture {
protected:
    // The enemy is kept only as an address to compare with, so a record can be matched without
    // reading through the pointer.
    struct HitRecord {
        const Game::Enemy* enemy;
        float asked;
        double time;
    };

    void SetUp() override {
        // The hook has to be set before Build, which is where the level is put together; set
        // afterwards, the hero would have neither pivots nor an IK controller.
        levelParts = [this](Game::LevelManager& l) { GiveHeroHands(l); };
        Build();
        // The waves keep coming while a test plays; far enough away, they never reach it.
        GameTest::Field<float>(*waves, "_minRadius") = 90;
        GameTest::Field<float>(*waves, "_maxRadius") = 100;
        StartPlaying();
        // The event is reached through a static call and the lambda holds this fixture, so the
        // token must be kept and given back in TearDown.
        _hitToken = Game::SkillDamage::OnHit().Subscribe([this](const Game::SkillDamage::Hit& hit) {
            hits.push_back({hit.enemy, hit.asked, Platform::Time::TimeSinceStart() - _playStart});
        });
        // A plain skill serves as the owner, so projectiles can be tested without a shooter that
        // would also fire by itself.
        Platform::SceneObject* ownerObject = Platform::SceneObject::Create("Owner");
        owner = ownerObject->AddComponent<Game::SkillBase>();
        _playStart = Platform::Time::TimeSinceStart();
    }

    void TearDown() override {
        Game::SkillDamage::OnHit().Unsubscribe(_hitToken);
        // The time scale is global, so a value left by one test would carry over into the next.
        Platform::Time::SetTimeScale(1);
    }

    // Seconds of play since the test began.
    double Now() const { return Platform::Time::TimeSinceStart() - _playStart; }

    int HitsOn(const Game::Enemy* enemy) const {
        int count = 0;
        for (const HitRecord& hit : hits) {
            count += hit.enemy == enemy ? 1 : 0;
        }
        return count;
    }

    // Plays frame by frame until `done` holds, for at most `seconds`; false if it never did.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        // The half rounds to the nearest whole frame before the cast cuts off the fraction: 0.5
        // seconds gives 30.5, so 30 frames.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        // The condition is tested before each frame, so one that already holds plays none. The
        // call after the loop catches a condition that the last frame made true.
        for (int i = 0; i < frames && !done(); ++i) {
            _host.Frame(1.0 / 60);
        }
        return done();
    }

    // A hit effect as the particle prefabs make it, a child of the projectile.
    static void AddHitEffect(Platform::SceneObject& projectile, Platform::Ref<Game::SmartParticle>& field) {
        // The effect is created in the template scene, like its parent, so it belongs to the
        // template and not to the level in play.
        Platform::SceneObject* effect = Platform::SceneObject::CreateWithTransform(
            "HitEffect", projectile.GetTransform(), std::make_unique<Platform::Transform>(),
            &Platform::SceneHost::Get().TemplateScene());
        effect->AddComponent<Platform::ParticleSystem>();
        // The caller passes the projectile's own field by reference, which lets one helper serve
        // fields with different names.
        field = effect->AddComponent<Game::SmartParticle>();
    }

    // At the default speed of 30 a bolt covers half a unit per frame, so it reaches nearby enemies
    // within a few frames.
    static Game::ProjectileToTarget* HomingTemplate(float speed = 30) {
        Platform::SceneObject* o = GameTest::MakeTemplate("Bolt");
        auto* projectile = o->AddComponent<Game::ProjectileToTarget>();
        GameTest::Field<float>(*projectile, "_speed") = speed;
        AddHitEffect(*o, GameTest::Field<Platform::Ref<Game::SmartParticle>>(*projectile, "_smartParticle"));
        return projectile;
    }

    static Game::ProjectileBomb* BombTemplate() {
        Platform::SceneObject* o = GameTest::MakeTemplate("Bomb");
        auto* bomb = o->AddComponent<Game::ProjectileBomb>();
        AddHitEffect(*o, GameTest::Field<Platform::Ref<Game::SmartParticle>>(*bomb, "_destroyParticle"));
        return bomb;
    }

    static Game::ProjectileStaticMoving* MoverTemplate() {
        Platform::SceneObject* o = GameTest::MakeTemplate("Shard");
        auto* trigger = o->AddComponent<Platform::SphereCollider>();
        // The shard is the one template here with a collider of its own; the bolt and the bomb are
        // built without one.
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.3f);
        auto* mover = o->AddComponent<Game::ProjectileStaticMoving>();
        AddHitEffect(*o, GameTest::Field<Platform::Ref<Game::SmartParticle>>(*mover, "_smartParticle"));
        return mover;
    }

    // The quaternion's w comes first, so the default rotation is the identity. The skill is set
    // straight after cloning, before any frame can run the projectile without an owner.
    template <class T>
    T* Clone(const T& projectileTemplate, glm::vec3 position, glm::quat rotation = {1, 0, 0, 0}) {
        T* projectile = Platform::Cloner::Instantiate(projectileTemplate, position, rotation);
        projectile->SetSkill(owner);
        return projectile;
    }

    // Hand pivots on the hero template and an IK controller, as the hero prefab has them.
    static void GiveHeroHands(Game::LevelManager& l) {
        Game::Player* heroTemplate = GameTest::Field<Platform::Ref<Game::Player>>(l, "_playerTemplate").Get();
        Platform::Transform* root = heroTemplate->GetTransform();
        auto pivot = [root](const char* name, glm::vec3 local) {
            Platform::SceneObject* p = Platform::SceneObject::CreateWithTransform(
                name, root, std::make_unique<Platform::Transform>(),
                &Platform::SceneHost::Get().TemplateScene());
            p->GetTransform()->SetLocalPosition(local);
            return p->GetTransform();
        };
        // Pivots is a struct held inside the player, so it must be bound by reference; writing to
        // a copy would leave the template without hands.
        auto& pivots = GameTest::Field<Game::Player::PlayerPivots>(*heroTemplate, "Pivots");
        // The hands mirror each other at 0.6 to either side and 1.2 up, far enough apart to tell
        // which one a shot left from.
        GameTest::Field<Platform::Ref<Platform::Transform>>(pivots, "RightHand") =
            pivot("RightHand", {0.6f, 1.2f, 0});
        GameTest::Field<Platform::Ref<Platform::Transform>>(pivots, "LeftHand") =
            pivot("LeftHand", {-0.6f, 1.2f, 0});
        heroTemplate->GetSceneObject()->AddComponent<Game::IkController>();
    }

    Game::SkillBase* owner = nullptr;
    std::vector<HitRecord> hits;

private:
    Platform::EventToken _hitToken;
    double _playStart = 0;
};

} // namespace ProjectileTest
