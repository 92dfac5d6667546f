/*
 * Plays a level with live enemies and checks what a hit sets off around them: the experience drop,
 * the death burst, the health bar and the camera shake. EnemyWiring builds these partners by hand,
 * passes them on through the fixture's two hooks and then starts play. The tests deal damage
 * directly through Health() and advance the frames themselves, so drops and bars are read in the
 * very frame of the hit and the burst once the body has vanished. The partners must exist before
 * Build(), because the level's fields are pointed at them.
 */
#include "game/enemies/EnemyHitShake.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/enemies/SmartParticle.h"
#include "game/flow/CameraController.h"
#include "game/ui/HealthBarView.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <cstring>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

using namespace EnemyTest;
using Platform::SceneObject;

namespace {

// Far enough from the hero that it neither punches nor has its drop collected.
const glm::vec3 Apart{6, 0, 0};
// Points straight up, so an enemy turned about the vertical still has its burst at body +
// BurstOffset. A sideways offset would have to be rotated before it is compared.
const glm::vec3 BurstOffset{0, 1, 0};

// The last argument holds the object back so that its fields can be set first. The caller must
// call Release() once it is complete.
SceneObject* MakeRect(const std::string& name, Platform::Transform* parent,
                      Platform::Scene* scene = nullptr) {
    return SceneObject::CreateWithTransform(name, parent, std::make_unique<Platform::RectTransform>(), scene,
                                            true);
}

// The enemy level with what a killed or wounded enemy reaches for: an experience pool,
// the interface that makes health bars, the camera rig, and a death burst on the enemy.
class EnemyWiring : public EnemyFixture {
protected:
    void SetUp() override {
        experiences = MakeExperiencesPool();
        ui = MakeInterface();
        rig = MakeRig();
        // Counts the shakes for enemy hits and no others. The event hands over a C string, so
        // strcmp compares the text where == would compare addresses.
        rig->OnShakePlayed.Subscribe([this](const char* shake) {
            if (std::strcmp(shake, Game::CameraController::EnemyTakeDamage.name) == 0) {
                ++enemyShakes;
            }
        });
        // Both hooks are set before Build(), so they are in place when the level and its enemies
        // are made.
        levelParts = [this](Game::LevelManager& l) {
            GameTest::Field<Platform::Ref<Game::ExperiencesPool>>(l, "ExperiencesPool") = experiences;
            GameTest::Field<Platform::Ref<Game::UIManager>>(l, "UI") = ui;
            GameTest::Field<Platform::Ref<Game::CameraController>>(l, "CameraController") = rig;
        };
        decorateEnemy = [](Game::Enemy& enemy) {
            // Made in the enemy's own scene, so that a burst on a template enemy is itself part of
            // the template.
            SceneObject* burst = SceneObject::CreateWithTransform("DeathBurst", enemy.GetTransform(),
                                                                  std::make_unique<Platform::Transform>(),
                                                                  enemy.GetSceneObject()->GetScene());
            burst->GetTransform()->SetLocalPosition(BurstOffset);
            auto* particles = burst->AddComponent<Platform::ParticleSystem>();
            // Nothing but the enemy's death may start the burst. It gives 20 particles at once
            // that live for a second, with no steady rate, so they are still there when the test
            // counts them about 0.1 s after the body vanishes.
            particles->playOnAwake = false;
            particles->looping = false;
            particles->startLifetime = {1, 1};
            particles->bursts = {Platform::ParticleBurst{0, 20}};
            particles->rateOverTime = 0;
            GameTest::Field<Platform::Ref<Game::SmartParticle>>(enemy, "_dieParticle") =
                burst->AddComponent<Game::SmartParticle>();
        };
        Build();
        StartPlaying();
    }

    static Game::ExperiencesPool* MakeExperiencesPool() {
        SceneObject* item = GameTest::MakeTemplate("Experience");
        auto* trigger = item->AddComponent<Platform::SphereCollider>();
        trigger->SetRadius(0.6f);
        trigger->SetIsTrigger(true);
        SceneObject* model = SceneObject::CreateWithTransform(
            "Model", item->GetTransform(), std::make_unique<Platform::Transform>(), item->GetScene());
        auto* experience = item->AddComponent<Game::ExperiencesItem>();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*experience, "_model") = model->GetTransform();
        // Held until its template is set, since a pool that wakes without one logs an error and
        // drops nothing.
        SceneObject* o = SceneObject::CreateWithTransform(
            "Experiences", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        auto* pool = o->AddComponent<Game::ExperiencesPool>();
        GameTest::Field<Platform::Ref<Game::ExperiencesItem>>(*pool, "_experiencesItemTemplate") = experience;
        o->Release();
        return pool;
    }

    static Game::UIManager* MakeInterface() {
        SceneObject* root = MakeRect("Interface", nullptr);
        root->AddComponent<Platform::Canvas>();
        SceneObject* views = MakeRect("Views", root->GetTransform());
        static_cast<Platform::RectTransform*>(views->GetTransform())
            ->SetRect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* manager = root->AddComponent<Game::UIManager>();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*manager, "_viewsContainer") =
            views->GetTransform();
        Platform::Scene* templates = &Platform::SceneHost::Get().TemplateScene();
        // The bar belongs to the templates: it runs no hooks itself, and what the enemies show are
        // clones of it.
        SceneObject* bar = MakeRect("Bar", nullptr, templates);
        auto* view = bar->AddComponent<Game::HealthBarView>();
        // Each string serves twice, as the name of the child object and as the name of the
        // authored field that points at its slider.
        for (const char* name : {"_slider", "_whiteSlider"}) {
            SceneObject* track = MakeRect(name, bar->GetTransform(), templates);
            GameTest::Field<Platform::Ref<Platform::Slider>>(*view, name) =
                track->AddComponent<Platform::Slider>();
            track->Release();
        }
        bar->Release();
        GameTest::Field<Platform::Ref<Game::HealthBarView>>(*manager, "_healthBarViewTemplate") = view;
        // The root goes last, once the manager on it has both its container and its bar template.
        views->Release();
        root->Release();
        return manager;
    }

    static Game::CameraController* MakeRig() {
        SceneObject* o = SceneObject::CreateWithTransform(
            "Rig", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        SceneObject* lens = SceneObject::Create("Camera", o->GetTransform());
        lens->GetTransform()->SetLocalPosition({0, 21, -13.5f});
        auto* controller = o->AddComponent<Game::CameraController>();
        GameTest::Field<Platform::Ref<Platform::Camera>>(*controller, "_camera") =
            lens->AddComponent<Platform::Camera>();
        o->Release();
        return controller;
    }

    // Reads the field of the enemy given, so each enemy answers with the burst its own field
    // points at.
    static Game::SmartParticle* Burst(Game::Enemy& enemy) {
        return GameTest::Field<Platform::Ref<Game::SmartParticle>>(enemy, "_dieParticle").Get();
    }
    // False both for a hidden bar and for an enemy without one, so a test that expects false
    // should first assert that the bar exists.
    static bool BarShown(Game::Enemy& enemy) {
        auto* bar = dynamic_cast<Game::HealthBarView*>(enemy.HealthBar());
        return bar != nullptr && bar->GetSceneObject()->ActiveSelf();
    }
    // Counts the items lying in the level; idle ones waiting in the pool are left out.
    std::vector<Game::ExperiencesItem*> Items() const { return experiences->Items()->GetActiveElements(); }

    Game::ExperiencesPool* experiences = nullptr;
    Game::UIManager* ui = nullptr;
    Game::CameraController* rig = nullptr;
    int enemyShakes = 0;
};

// The hits that kill an enemy, all landing in one frame.
struct DeathCase {
    const char* name;
    std::vector<float> hits;
};

class Death : public EnemyWiring, public ::testing::WithParamInterface<DeathCase> {};

// Follows one death through time. The drop must be there as soon as TakeDamage returns, while the
// burst must stay with the enemy until the body vanishes and then play on without it.
TEST_P(Death, OneItemUnderTheBodyThenTheBurstPlaysWhereItLayAsItVanishes) {
    Game::Enemy* enemy = EnemyAt(Apart);
    Play(0.1);
    ASSERT_TRUE(Items().empty());
    // No frame runs between the hits, so in the case of two deadly hits the second lands on an
    // enemy that is already dead.
    for (float hit : GetParam().hits) {
        enemy->Health()->TakeDamage(hit);
    }
    // Taken at the moment of death and compared again after the burst has played, so the body must
    // not be moved while it lies there.
    glm::vec3 body = enemy->GetTransform()->Position();
    std::vector<Game::ExperiencesItem*> items = Items();
    ASSERT_EQ(items.size(), 1u) << "one drop however many hits the death took";
    EXPECT_NEAR(glm::distance(items[0]->GetTransform()->Position(), glm::vec3(body.x, 0.5f, body.z)), 0,
                1e-4f);

    Game::SmartParticle* burst = Burst(*enemy);
    ASSERT_NE(burst, nullptr);
    // Stops 0.1 s short of the body's end; the 0.2 s played further down then carry it 0.1 s past.
    Play(Game::Enemy::DeathTime - 0.1);
    ASSERT_TRUE(enemy->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(burst->IsAtHome()) << "the burst waits for the body to vanish";
    EXPECT_FALSE(burst->Particle()->IsPlaying());

    Play(0.2);
    EXPECT_FALSE(enemy->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(burst->IsAtHome());
    EXPECT_TRUE(burst->GetSceneObject()->ActiveInHierarchy()) << "the vanished body does not take it along";
    EXPECT_GT(burst->Particle()->ParticleCount(), 0);
    EXPECT_NEAR(glm::distance(burst->GetTransform()->Position(), body + BurstOffset), 0, 1e-4f);
    EXPECT_EQ(Items().size(), 1u);
}

// In the last case the first 60 should wound and the second kill, which holds while an enemy's
// full health is above 60 and at most 120.
INSTANTIATE_TEST_SUITE_P(Cases, Death,
                         ::testing::Values(DeathCase{"OneHit", {1000}},
                                           DeathCase{"TwoHitsThatWouldEachKill", {1000, 1000}},
                                           DeathCase{"TheSecondHitKills", {60, 60}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EnemyWiring, TheBarShowsFromTheFirstWoundUntilDeathAndStaysHiddenInTheNextLife) {
    Game::Enemy* enemy = EnemyAt(Apart);
    ASSERT_NE(enemy->HealthBar(), nullptr);
    auto* bar = dynamic_cast<Game::HealthBarView*>(enemy->HealthBar());
    ASSERT_NE(bar, nullptr);
    Play(0.5);
    EXPECT_FALSE(BarShown(*enemy)) << "a fresh enemy at full health";
    enemy->Health()->TakeDamage(10);
    EXPECT_TRUE(BarShown(*enemy)) << "the first wound";
    Play(0.5);
    EXPECT_TRUE(BarShown(*enemy));
    enemy->Health()->TakeDamage(1000);
    Play(0.5);
    EXPECT_FALSE(BarShown(*enemy)) << "a dead enemy's bar goes";

    // The waves take enemies from a pool, so a second life is recognised by its address: the enemy
    // reported as spawned is the very object that died.
    bool reused = false;
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy& e) { reused = reused || &e == enemy; });
    Play(Game::Enemy::DeathTime + 1);
    ASSERT_TRUE(reused) << "the waves take the freed enemy again";
    EXPECT_EQ(enemy->HealthBar(), bar) << "one bar through all its lives";
    Play(0.5);
    EXPECT_FALSE(BarShown(*enemy));
    // The killing hit left the slider at or below zero, and the hidden bar is not reset when the
    // enemy is reused. The next hit has to overwrite the value.
    EXPECT_LE(bar->MainSlider()->Value(), 0) << "the last life's value until the first hit of this one";
    enemy->Health()->TakeDamage(10);
    EXPECT_TRUE(BarShown(*enemy));
    float ratio = enemy->Health()->Ratio();
    // More than half is left after a hit of 10, so a slider still holding the last life's value
    // cannot pass for this one's.
    ASSERT_GT(ratio, 0.5f);
    EXPECT_FLOAT_EQ(bar->MainSlider()->Value(), ratio) << "the main bar jumps to this life's health";
    Play(0.5);
    EXPECT_FLOAT_EQ(bar->WhiteSlider()->Value(), ratio) << "and the white bar slides up to it";
}

// Hits on `enemies` enemies at once, `rounds` times, `framesApart` frames apart.
struct ShakeCase {
    const char* name;
    int enemies;
    int rounds;
    int framesApart;
    // The number of shakes expected from all rounds together.
    int shakes;
};

class Shakes : public EnemyWiring, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(Shakes, EveryHitShakesTheCameraButAtMostOnceATenthOfASecond) {
    const ShakeCase& c = GetParam();
    std::vector<Game::Enemy*> enemies;
    for (int i = 0; i < c.enemies; ++i) {
        enemies.push_back(EnemyAt(Apart + glm::vec3(0, 0, 2.0f * i)));
    }
    Play(0.5);
    // Drops whatever was counted while the enemies were set up and the half second ran.
    enemyShakes = 0;
    for (int round = 0; round < c.rounds; ++round) {
        for (Game::Enemy* enemy : enemies) {
            // One point a hit: even the 30 rounds of the beam cost an enemy 30 health, so it is
            // wounded again and again without dying.
            enemy->Health()->TakeDamage(1);
        }
        for (int f = 0; f < c.framesApart; ++f) {
            _host.Frame(1.0 / 60);
        }
    }
    EXPECT_EQ(enemyShakes, c.shakes);
}

// Six frames are exactly 0.1 s, so the limit must let a hit through at a tenth, and rounding in
// the summed frame times must not hold it back. The beam hits in frames 0 to 29 and shakes in
// frames 0, 6, 12, 18 and 24, which makes 5.
INSTANTIATE_TEST_SUITE_P(Cases, Shakes,
                         ::testing::Values(ShakeCase{"HitsFarApartEachShake", 1, 4, 12, 4},
                                           ShakeCase{"HitsExactlyATenthApartEachShake", 1, 4, 6, 4},
                                           // A beam: half a second of hits every frame.
                                           ShakeCase{"HitsEveryFrameShakeEveryTenth", 1, 30, 1, 5},
                                           // An area skill: a crowd hit in one frame is one shake.
                                           ShakeCase{"ACrowdHitAtOnceShakesOnce", 3, 1, 1, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
