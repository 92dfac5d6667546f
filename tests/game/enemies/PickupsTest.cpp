/*
 * Checks experience items and hearts from their placing to their return to the pool, in a small
 * level with a hero who stands still. Each test builds its pool or spawner from templates made in
 * code, then moves a pickup onto the hero by setting its position and steps whole frames. What
 * happened is read from the hero's experience and health, from the pickup's state, and from the
 * list of placed and collected events that the fixture writes down. Nothing is spawned by the
 * hearts' spawner until Play() has both started the level and ended its first choice.
 */
#include "game/enemies/EnemyLayers.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/enemies/Heart.h"
#include "game/enemies/HeartsSpawner.h"
#include "game/enemies/PickupEvents.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/GameTestKit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Game;
using Platform::SceneObject;

namespace {

constexpr double FrameSeconds = 1.0 / 60;

// A level with its hero at the origin, in a physics world, and the pickup events written down.
class PickupsTest : public ::testing::Test {
protected:
    // The host and the physics world are members, so they already exist when this body creates the
    // first objects.
    PickupsTest() {
        // The hero stands still on a floor, so only the test moves pickups into it.
        SceneObject* floor = SceneObject::Create("Floor");
        // The box is 1 high and centred half a unit down, which puts its top at y = 0, where the
        // hero spawns.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Platform::BoxCollider>()->SetSize({40, 1, 40});
        Player* heroTemplate = GameTest::MakeHeroTemplate();
        GameTest::Field<float>(*heroTemplate->GetComponent<TopDownMovement>(), "_moveSpeed") = 0;
        _level = GameTest::MakeLevel(heroTemplate, {GameTest::MakePoint("Spawn", {0, 0, 0})});
        _hero = _level->Player();
        // The amount is cut to a whole number, so 40 health reads "placed heart 40". The position
        // is not recorded.
        _placed = PickupEvents::OnPlaced().Subscribe([this](EPickupKind kind, float amount, glm::vec3) {
            events.push_back(std::string("placed ") + PickupKindName(kind) + " " +
                             std::to_string(int(amount)));
        });
        _collected = PickupEvents::OnCollected().Subscribe([this](EPickupKind kind, float amount) {
            events.push_back(std::string("collected ") + PickupKindName(kind) + " " +
                             std::to_string(int(amount)));
        });
    }
    // The events outlive the fixture, and both handlers capture this. Left subscribed, they would
    // write into a destroyed list when the next test places a pickup.
    ~PickupsTest() override {
        PickupEvents::OnPlaced().Unsubscribe(_placed);
        PickupEvents::OnCollected().Unsubscribe(_collected);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _host.Frame(FrameSeconds);
        }
    }
    // Rounds to whole frames: 0.25 s is 15 frames, and 1.02 s is 61.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / FrameSeconds))); }
    // StartLevel() stops at the first choice of upgrades, with play paused; ResumeGameplay() ends
    // that pause.
    void Play() {
        _level->StartLevel();
        _level->ResumeGameplay();
    }

    template <class T> static T* MakePickupTemplate(const char* name) {
        SceneObject* o = GameTest::MakeTemplate(name);
        auto* trigger = o->AddComponent<Platform::SphereCollider>();
        trigger->SetRadius(0.6f);
        trigger->SetIsTrigger(true);
        return o->AddComponent<T>();
    }
    static ExperiencesItem* MakeItemTemplate(int value) {
        auto* item = MakePickupTemplate<ExperiencesItem>("Experience");
        SceneObject* model = SceneObject::CreateWithTransform("Model", item->GetTransform(),
                                                              std::make_unique<Platform::Transform>(),
                                                              item->GetSceneObject()->GetScene());
        // Field() casts without a check, so the type named here must be exactly the type of the
        // authored field.
        GameTest::Field<int32_t>(*item, "_experiencesValue") = value;
        GameTest::Field<Platform::Ref<Platform::Transform>>(*item, "_model") = model->GetTransform();
        return item;
    }
    // The pool is held back until its template is set, because it looks for the template when it
    // wakes.
    ExperiencesPool* MakeExperiencesPool(int value) {
        SceneObject* o = SceneObject::CreateWithTransform(
            "Experiences", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        auto* pool = o->AddComponent<ExperiencesPool>();
        GameTest::Field<Platform::Ref<ExperiencesItem>>(*pool, "_experiencesItemTemplate") =
            MakeItemTemplate(value);
        o->Release();
        return pool;
    }
    // An interval set here is in place before the spawner wakes, which is when a value that is too
    // short gets repaired.
    HeartsSpawner* MakeSpawner(float interval, float health = 40) {
        Heart* heart = MakePickupTemplate<Heart>("Heart");
        GameTest::Field<float>(*heart, "_health") = health;
        SceneObject* o = SceneObject::CreateWithTransform(
            "Hearts", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        auto* spawner = o->AddComponent<HeartsSpawner>();
        GameTest::Field<Platform::Ref<Heart>>(*spawner, "_heartTemplate") = heart;
        GameTest::Field<float>(*spawner, "_spawnInterval") = interval;
        o->Release();
        return spawner;
    }
    glm::vec3 HeroPosition() const { return _hero->GetTransform()->Position(); }

    // Declared before the host, so it catches what is logged while the constructor builds the
    // level.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    std::unique_ptr<Platform::PhysicsWorld> _world = std::make_unique<Platform::PhysicsWorld>();
    LevelManager* _level = nullptr;
    Player* _hero = nullptr;
    std::vector<std::string> events;
    Platform::EventToken _placed;
    Platform::EventToken _collected;
};

// Follows one item through its whole round: placed out of reach, touched, granted, flown in,
// returned and used again. The grant comes at the touch, unlike a heart's, which waits for the
// arrival.
TEST_F(PickupsTest, AnItemGrantsItsExperienceAtTheTouchThenFliesIntoTheHeroAndReturns) {
    Play();
    // A value of 3 must stay below what a new level costs, or the choice of upgrades would pause
    // the flight this test waits for.
    ExperiencesPool* pool = MakeExperiencesPool(3);
    ASSERT_NE(pool->Items(), nullptr);
    EXPECT_EQ(pool->Items()->Pool().size(), size_t(ExperiencesPool::InitialCount));
    ExperiencesItem* item = pool->SpawnExperiencesItem({4, 0.5f, 0});
    ASSERT_NE(item, nullptr);
    Frames(3);
    EXPECT_TRUE(item->IsCollectable());
    EXPECT_EQ(_hero->Experiences()->CurrentExperiences(), 0);

    item->GetTransform()->SetPosition({0.5f, 0.5f, 0}); // the hero runs into it
    Frames(1);
    EXPECT_EQ(_hero->Experiences()->CurrentExperiences(), 3) << "granted in the frame of the touch";
    EXPECT_FALSE(item->IsCollectable());
    EXPECT_TRUE(item->GetSceneObject()->ActiveSelf()) << "still flying";

    // Touching on during the flight grants nothing more.
    Frames(2);
    EXPECT_EQ(_hero->Experiences()->CurrentExperiences(), 3);
    Seconds(ExperiencesItem::FlightSeconds + 0.05);
    EXPECT_FALSE(item->GetSceneObject()->ActiveSelf()) << "back in its pool";
    // The flight ends a unit above the hero's origin, and the item keeps that position when it is
    // switched off.
    EXPECT_NEAR(glm::distance(item->GetTransform()->Position(), HeroPosition() + glm::vec3(0, 1, 0)), 0,
                0.05f);
    // The exact list also shows that the touches during the flight raised no second event.
    EXPECT_EQ(events, (std::vector<std::string>{"placed experience 3", "collected experience 3"}));

    // Reused from the pool, it lies collectable again.
    EXPECT_EQ(pool->SpawnExperiencesItem({6, 0.5f, 0}), item);
    Frames(1);
    EXPECT_TRUE(item->IsCollectable());
}

// Only the hero collects: an item lying under enemies makes no contact with them, which
// in a horde would be a pair per enemy standing on it, and the hero still picks it up.
TEST_F(PickupsTest, AnItemUnderEnemiesTouchesOnlyTheHero) {
    constexpr int EnemyLayer = 9;
    Game::EnemyLayers::Apply(EnemyLayer);
    Play();
    ExperiencesPool* pool = MakeExperiencesPool(2);
    // The pool filled itself before this line, so the prefab's new layer reaches later clones and
    // not the item spawned next. That one is set by hand below.
    pool->Items()->Prefab()->GetSceneObject()->SetLayer(EnemyLayers::PickupLayer);
    ExperiencesItem* item = pool->SpawnExperiencesItem({4, 0.5f, 0});
    ASSERT_NE(item, nullptr);
    item->GetSceneObject()->SetLayer(EnemyLayers::PickupLayer);
    SceneObject* enemy = SceneObject::Create("Enemy");
    enemy->SetLayer(EnemyLayer);
    // Exactly where the item lies, so the two overlap and would make a pair if their layers were
    // not kept apart.
    enemy->GetTransform()->SetPosition({4, 0.5f, 0});
    auto* body = enemy->AddComponent<Platform::SphereCollider>();
    body->SetRadius(0.5f);
    body->SetIsTrigger(true);
    Frames(3);
    const Platform::Collider* trigger = item->GetComponent<Platform::Collider>();
    // A pair may name its two colliders in either order, so both are checked.
    for (const Platform::ContactPair& pair : _world->Contacts()) {
        EXPECT_FALSE((pair.a == body && pair.b == trigger) || (pair.a == trigger && pair.b == body));
    }

    item->GetTransform()->SetPosition({0.5f, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(_hero->Experiences()->CurrentExperiences(), 2);
}

// Play() is not called, so the spin has to run before the level has started too.
TEST_F(PickupsTest, AnItemSpinsOncePerSecondAboutTheVertical) {
    ExperiencesPool* pool = MakeExperiencesPool(1);
    ExperiencesItem* item = pool->SpawnExperiencesItem({5, 0.5f, 5});
    Platform::Transform* model = item->GetTransform()->Find("Model");
    ASSERT_NE(model, nullptr);
    Seconds(0.25);
    glm::vec3 forward = model->Forward();
    // Forward begins along z and lies along x after 90 degrees. The absolute value leaves the
    // sense of the turn open.
    EXPECT_NEAR(std::abs(forward.x), 1, 0.05f) << "a quarter turn after a quarter second";
    // 1.25 turns in all, which brings the model back to the same axis.
    Seconds(1.0);
    EXPECT_NEAR(std::abs(model->Forward().x), 1, 0.05f) << "the loop goes on from where it ended";
}

// 1000 experience is enough for a level, so the touch itself opens the choice and the flight is
// caught at its start.
TEST_F(PickupsTest, ALevelUpByAnItemPausesItsFlightUntilPlayResumes) {
    Play();
    ExperiencesPool* pool = MakeExperiencesPool(1000);
    ExperiencesItem* item = pool->SpawnExperiencesItem({0.5f, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(_level->CurrentLevelState(), ELevelState::SelectionUpgrades);
    Seconds(1);
    EXPECT_TRUE(item->GetSceneObject()->ActiveSelf()) << "the flight stands still during the choice";
    _level->ResumeGameplay();
    // However little of the flight was done before the pause, the rest takes no longer than a full
    // flight.
    Seconds(ExperiencesItem::FlightSeconds + 0.05);
    EXPECT_FALSE(item->GetSceneObject()->ActiveSelf());
}

TEST_F(PickupsTest, WithoutATemplateThePoolReportsItAndDropsNothing) {
    SceneObject* o = SceneObject::Create("Experiences");
    // Create() does not hold the object back, so the pool wakes here with its template field still
    // unset and reports it at once.
    auto* pool = o->AddComponent<ExperiencesPool>();
    std::vector<std::string> errors = _log.Messages(Platform::LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("_experiencesItemTemplate") != std::string::npos;
                            }),
              1);
    // Callers have to expect null from a pool that has no template.
    EXPECT_EQ(pool->SpawnExperiencesItem({0, 0, 0}), nullptr);
}

// With an interval of 2 s, both waits before play resumes (5 s and 3 s) are long enough for a
// heart to appear if the clock were running.
TEST_F(PickupsTest, HeartsAppearEveryIntervalOfPlayAroundTheHero) {
    HeartsSpawner* spawner = MakeSpawner(2);
    Frames(1); // the spawner's first frame follows the level
    Seconds(5);
    EXPECT_TRUE(events.empty()) << "nothing before the level starts";

    _level->StartLevel(); // the first choice pauses play
    Seconds(3);
    EXPECT_TRUE(events.empty()) << "the wait stands still during the first choice";
    _level->ResumeGameplay();
    // The wait is counted from the resume: 1.9 s falls short of the interval, and 0.2 s more
    // passes it.
    Seconds(1.9);
    EXPECT_TRUE(events.empty());
    Seconds(0.2);
    ASSERT_EQ(events, std::vector<std::string>{"placed heart 40"});

    std::vector<Heart*> active = spawner->Hearts()->GetActiveElements();
    ASSERT_EQ(active.size(), 1u);
    glm::vec3 offset = active[0]->GetTransform()->Position() - HeroPosition();
    EXPECT_NEAR(offset.y, 1, 1e-4f);
    // At 3 units the heart is out of the standing hero's reach, so it stays active and can be
    // counted at the end.
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 3, 1e-3f);

    // After a loss hearts keep coming around the fallen hero.
    _hero->Health()->TakeDamage(1000);
    ASSERT_EQ(_level->CurrentLevelState(), ELevelState::Lose);
    // 2.1 s of play have passed, and 4.05 more make 6.15. Hearts fall due at 2, 4 and 6 s, which
    // gives three.
    Seconds(4.05);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(spawner->Hearts()->GetActiveElements().size(), 3u);
}

// A spawner that relied on being told of the start would wait for ever here, so it must also
// notice a level that is already running.
TEST_F(PickupsTest, ASpawnerWhoseFirstFrameComesAfterTheStartStillPlacesHearts) {
    Play(); // started in the frame the scene loaded, before the spawner's first frame
    HeartsSpawner* spawner = MakeSpawner(1);
    Seconds(1.1);
    EXPECT_EQ(events, std::vector<std::string>{"placed heart 40"});
    EXPECT_EQ(spawner->Hearts()->GetActiveElements().size(), 1u);
}

TEST_F(PickupsTest, AHeartPopsUpAndTurnsFiftyDegreesASecond) {
    HeartsSpawner* spawner = MakeSpawner(1);
    Frames(1);
    Play();
    // 61 frames, about one past the interval of 60, so the heart has just appeared and is still
    // growing.
    Seconds(1.02);
    Heart* heart = spawner->Hearts()->GetActiveElements().at(0);
    EXPECT_LT(heart->GetTransform()->LocalScale().x, 0.9f) << "it grows from nothing";
    glm::vec3 before = heart->GetTransform()->Forward();
    Seconds(0.5);
    EXPECT_NEAR(heart->GetTransform()->LocalScale().x, 1, 1e-4f);
    // Rounding can take the dot product slightly above 1, for which acos gives NaN; hence the
    // clamp. At 50 degrees a second, half a second turns the heart by 25.
    float turned =
        glm::degrees(std::acos(glm::clamp(glm::dot(before, heart->GetTransform()->Forward()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 25, 1.0f);
}

// The hero touches a heart; what happens to the hero during the 0.1 s flight decides the heal.
struct HealCase {
    const char* name;
    float startHealth;
    bool heroDiesInFlight;
    // Health is not stopped at zero, so a dead hero's value can be negative.
    float healthAfter;
    // Expected after the "placed" event, which every case begins with.
    std::vector<std::string> events;
};

class HeartHeal : public PickupsTest, public ::testing::WithParamInterface<HealCase> {};

// Takes about 71 frames in all, short of the 120 at which the next heart would fall due, so
// exactly one "placed" event is expected.
TEST_P(HeartHeal, HealsOnArrivalOnlyALivingHero) {
    const HealCase& c = GetParam();
    HeartsSpawner* spawner = MakeSpawner(1, 40);
    Frames(1);
    Play();
    Seconds(1.02);
    Heart* heart = spawner->Hearts()->GetActiveElements().at(0);
    PlayerHealth* health = _hero->Health();
    // Brings the hero down to the case's health before the counter is subscribed. For the case at
    // full health the damage is 0.
    health->TakeDamage(health->MaxHealth() - c.startHealth);
    int adds = 0;
    health->OnAddHealth.Subscribe([&adds] { ++adds; });

    heart->GetTransform()->SetPosition({0.4f, 0.5f, 0});
    Frames(1);
    EXPECT_FALSE(heart->IsCollectable());
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.startHealth) << "no heal before the heart arrives";
    if (c.heroDiesInFlight) {
        health->TakeDamage(1000);
    }
    Seconds(Heart::FlightSeconds + 0.05);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.healthAfter);
    EXPECT_EQ(adds, c.heroDiesInFlight ? 0 : 1);
    EXPECT_FALSE(heart->GetSceneObject()->ActiveSelf()) << "back in its pool either way";
    std::vector<std::string> expected{"placed heart 40"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(events, expected);
}

// Wounded: 30 + 40 = 70. Capped: 90 + 40 would be 130 and stops at 100. At full health the heal
// changes nothing but still raises OnAddHealth and the event. The hero who dies goes from 30 to 30
// - 1000 = -970, gets no heal and leaves no "collected" event.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeartHeal,
    ::testing::Values(HealCase{"Wounded", 30, false, 70, {"collected heart 40"}},
                      HealCase{"CappedAtMaximum", 90, false, 100, {"collected heart 40"}},
                      HealCase{"FullHealthStillRaisesTheHeal", 100, false, 100, {"collected heart 40"}},
                      HealCase{"HeroDiedDuringTheFlight", 30, true, -970, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// No frame is run: the repair is already done when MakeSpawner() releases the object.
TEST_F(PickupsTest, AnIntervalTooShortIsRepairedWithAWarning) {
    HeartsSpawner* spawner = MakeSpawner(0);
    EXPECT_FLOAT_EQ(spawner->SpawnInterval(), HeartsSpawner::DefaultSpawnInterval);
    // The bare test hero warns of its own missing parts; only the spawner's warning counts here.
    int repairs = 0;
    for (const std::string& warning : _log.Messages(Platform::LogLevel::Warning)) {
        repairs += warning.find("_spawnInterval") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(repairs, 1);
}

} // namespace
