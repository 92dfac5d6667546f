// The three shooters fire on their interval while the level plays, keep the upgrade their
// activation applies, aim at the nearest enemy in reach, and hand each shot the damage of
// its moment.
#include "game/skills/ProjectileShooterForward.h"
#include "game/skills/ProjectileShooterToTarget.h"
#include "game/skills/ProjectileSpawner.h"
#include "platform/physics/LayerMask.h"
#include "platform/reflect/Callbacks.h"
#include "tests/game/skills/ProjectileFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace Game;
using ProjectileTest::ProjectileFixture;

namespace {

// Lets one parametrised test body run against three concrete skill types, with Make turning the
// value into a skill.
enum class Kind { Forward, ToTarget, Spawner };

class ShooterFixture : public ProjectileFixture {
protected:
    // An inactive skill below the hero, as the hero prefab authors it; Activate takes it.
    template <class T> T* MakeSkill(SkillInfo::EPartOfBody part = SkillInfo::EPartOfBody::LeftHand) {
        Platform::SceneObject* o = Platform::SceneObject::CreateWithTransform(
            "Skill", hero->GetTransform(), std::make_unique<Platform::Transform>(), nullptr, true);
        // The object is switched off before the skill is added, and the part and level entries are
        // filled in before Release, so the skill does not start half configured.
        o->SetActive(false);
        T* skill = o->AddComponent<T>();
        // The part lies two levels deep: the first lookup reaches Info inside the skill, the
        // second PartOfBody inside Info.
        GameTest::Field<SkillInfo::EPartOfBody>(GameTest::Field<SkillInfo>(*skill, "Info"), "PartOfBody") =
            part;
        // The three entries carry no actions, so activation leaves interval and damage at their
        // base values unless a test adds a listener.
        GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions").resize(3);
        o->Release();
        return skill;
    }

    // The point is a child of the skill, which is itself below the hero, so it moves and turns
    // with the hero.
    Platform::Transform* SpawnPoint(SkillBase& skill, glm::vec3 local) {
        Platform::SceneObject* p = Platform::SceneObject::Create("SpawnPoint", skill.GetTransform());
        p->GetTransform()->SetLocalPosition(local);
        return p->GetTransform();
    }

    ProjectileShooterForward* MakeForward(float damage = 1) {
        auto* skill = MakeSkill<ProjectileShooterForward>();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*skill, "_character") = hero->GetTransform();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*skill, "_projectileSpawnPoint") =
            SpawnPoint(*skill, {0, 1, 0.5f});
        GameTest::Field<Platform::Ref<ProjectileToTarget>>(*skill, "_projectileTemplate") = HomingTemplate();
        // Centre and full size are in the hero's own space: x from -2 to 2, y from -0.5 to 2.5 and
        // z from 0 to 10, so the box begins at the hero and reaches only forward.
        GameTest::Field<glm::vec3>(*skill, "_boxCenter") = {0, 1, 5};
        GameTest::Field<glm::vec3>(*skill, "_boxSize") = {4, 3, 10};
        GameTest::Field<Platform::LayerMask>(*skill, "_enemyMask") =
            Platform::LayerMask::Of(EnemyTest::EnemyLayer);
        GameTest::Field<float>(*skill, "_baseDamage") = damage;
        return skill;
    }

    // The body part decides which hand fires, so it is a parameter here. The skill is given the
    // player itself and not just a transform, since the hands are found through it.
    ProjectileShooterToTarget* MakeToTarget(SkillInfo::EPartOfBody part = SkillInfo::EPartOfBody::LeftHand,
                                            float damage = 1) {
        auto* skill = MakeSkill<ProjectileShooterToTarget>(part);
        GameTest::Field<Platform::Ref<Player>>(*skill, "_player") = hero;
        GameTest::Field<Platform::Ref<ProjectileToTarget>>(*skill, "_projectileTemplate") = HomingTemplate();
        GameTest::Field<Platform::LayerMask>(*skill, "_layer") =
            Platform::LayerMask::Of(EnemyTest::EnemyLayer);
        GameTest::Field<float>(*skill, "_baseDamage") = damage;
        return skill;
    }

    ProjectileSpawner* MakeSpawner(float damage = 1) {
        auto* skill = MakeSkill<ProjectileSpawner>();
        GameTest::Field<Platform::Ref<Platform::Transform>>(*skill, "_character") = hero->GetTransform();
        // The bomb is dropped one unit behind the hero. No layer or target is set, because this
        // shooter fires whether or not an enemy is near.
        GameTest::Field<Platform::Ref<Platform::Transform>>(*skill, "_projectileSpawnPoint") =
            SpawnPoint(*skill, {0, 0, -1});
        GameTest::Field<Platform::Ref<ProjectileBase>>(*skill, "_projectileTemplate") = BombTemplate();
        GameTest::Field<float>(*skill, "_baseDamage") = damage;
        return skill;
    }

    SkillBase* Make(Kind kind) {
        switch (kind) {
        case Kind::Forward:
            return MakeForward();
        case Kind::ToTarget:
            return MakeToTarget();
        case Kind::Spawner:
            return MakeSpawner();
        }
        return nullptr;
    }

    // Times of play at which the skill began its waits, that is, fired.
    void RecordShots(SkillBase& skill) {
        // Subscribe before Activate, or the shot of the first frame is missed. A search that finds
        // no enemy does not raise this event, which is why an empty list can stand for held fire.
        // The reference cast throws if the skill has no interval.
        dynamic_cast<IIntervalSkill&>(skill).OnStartInterval.Subscribe([this] { shots.push_back(Now()); });
    }

    // Looks only at active root objects, so a bolt parented below something else would not be
    // found.
    static std::vector<ProjectileToTarget*> HomingShots() {
        std::vector<ProjectileToTarget*> found;
        for (Platform::SceneObject* root : Platform::SceneHost::Get().RootObjects()) {
            if (auto* shot = root->GetComponent<ProjectileToTarget>();
                shot != nullptr && root->ActiveInHierarchy()) {
                found.push_back(shot);
            }
        }
        return found;
    }

    std::vector<double> shots;
};

struct ArithmeticCase {
    const char* name;
    Kind kind;
};

class ShooterArithmeticTest : public ShooterFixture, public ::testing::WithParamInterface<ArithmeticCase> {};

// The interval is cut by seconds and not by a share: 2 falls to 0.5 after three cuts of 0.5, where
// halving would give 0.25. A fourth cut would reach 0 and is held at 0.1, and the fifth leaves it
// there. Damage of 100 raised by 10 becomes 100 * 2 + 10 = 210.
TEST_P(ShooterArithmeticTest, IntervalFloorsAtATenthAndDamageDoublesPlusValue) {
    SkillBase* skill = Make(GetParam().kind);
    GameTest::Field<float>(*skill, "_baseDamage") = 100;
    skill->Activate();
    auto& interval = dynamic_cast<IIntervalSkill&>(*skill);
    auto& damage = dynamic_cast<IDamagableSkill&>(*skill);
    EXPECT_FLOAT_EQ(interval.CurrentInterval(), 2);
    for (int i = 0; i < 3; ++i) {
        interval.ReduceInterval(0.5f);
    }
    EXPECT_FLOAT_EQ(interval.CurrentInterval(), 0.5f);
    interval.ReduceInterval(0.5f);
    interval.ReduceInterval(0.5f);
    EXPECT_FLOAT_EQ(interval.CurrentInterval(), 0.1f);
    EXPECT_FLOAT_EQ(damage.CurrentDamage(), 100);
    damage.IncreaseDamage(10);
    EXPECT_FLOAT_EQ(damage.CurrentDamage(), 210);
}

// The upgrade that activation runs must survive the skill's first frame.
TEST_P(ShooterArithmeticTest, KeepsTheUpgradeItsActivationApplies) {
    SkillBase* skill = Make(GetParam().kind);
    GameTest::Field<float>(*skill, "_baseDamage") = 100;
    auto& entries = GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions");
    auto& interval = dynamic_cast<IIntervalSkill&>(*skill);
    auto& damage = dynamic_cast<IDamagableSkill&>(*skill);
    // The listener sits on the first entry, the one Activate runs, so the change is made before
    // the skill has seen a frame.
    GameTest::Field<Platform::Callbacks>(entries[0], "Actions").AddListener([&] {
        interval.ReduceInterval(0.5f);
        damage.IncreaseDamage(10);
    });
    skill->Activate();
    // These twelve frames give any first-frame setup its chance to run. If it reset the values to
    // their base, the interval would be back at 2 and the damage at 100, instead of 1.5 and 210.
    Play(0.2);
    EXPECT_FLOAT_EQ(interval.CurrentInterval(), 1.5f);
    EXPECT_FLOAT_EQ(damage.CurrentDamage(), 210);
}

INSTANTIATE_TEST_SUITE_P(Shooters, ShooterArithmeticTest,
                         ::testing::Values(ArithmeticCase{"Forward", Kind::Forward},
                                           ArithmeticCase{"ToTarget", Kind::ToTarget},
                                           ArithmeticCase{"Spawner", Kind::Spawner}),
                         [](const ::testing::TestParamInfo<ArithmeticCase>& testInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the case names are written as single words.
                             return std::string(testInfo.param.name);
                         });

struct CadenceCase {
    const char* name;
    Kind kind;
    // A separate flag is needed because a zero offset is itself a valid place for an enemy.
    bool withEnemy;
    glm::vec3 enemyOffset;
};

class ShooterCadenceTest : public ShooterFixture, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(ShooterCadenceTest, FiresAtOnceThenEveryInterval) {
    const CadenceCase& c = GetParam();
    if (c.withEnemy) {
        Enemy* enemy = EnemyAt(c.enemyOffset);
        // The target must outlive all the shots; if it died, the shooter would lose its aim and
        // the later times would shift.
        enemy->Health()->SetHealth(100000);
    }
    SkillBase* skill = Make(c.kind);
    RecordShots(*skill);
    skill->Activate();
    // With an interval of 2 the shots fall at about 0, 2 and 4 seconds. The extra tenth leaves
    // room for frame steps, and a fourth shot would not come until 6.
    Play(4.1);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_LT(shots[0], 2.5 / 60) << "a newly taken shooter fires on its first frame";
    EXPECT_NEAR(shots[1] - shots[0], 2, 1.5 / 60);
    // Measured from the first shot and not the second, so drift adds up: a shooter losing one
    // frame per wait would be two frames late here and miss the limit of one and a half.
    EXPECT_NEAR(shots[2] - shots[0], 4, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(
    Shooters, ShooterCadenceTest,
    ::testing::Values(CadenceCase{"ForwardAtAnEnemyAhead", Kind::Forward, true, {0, 0, 5}},
                      CadenceCase{"ToTargetAtAnEnemyAround", Kind::ToTarget, true, {-3, 0, 0}},
                      CadenceCase{"SpawnerWithNoEnemy", Kind::Spawner, false, {}}),
    [](const ::testing::TestParamInfo<CadenceCase>& testInfo) { return std::string(testInfo.param.name); });

struct ReachCase {
    const char* name;
    Kind kind;
    glm::vec3 enemyOffset;
};

class ShooterReachTest : public ShooterFixture, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ShooterReachTest, LooksAgainEveryTenthUntilAnEnemyIsInReach) {
    SkillBase* skill = Make(GetParam().kind);
    RecordShots(*skill);
    skill->Activate();
    // A full second without a target must pass without a shot, and the shooter must still be
    // searching at the end of it.
    Play(1);
    EXPECT_TRUE(shots.empty());
    EnemyAt(GetParam().enemyOffset);
    double arrived = Now();
    ASSERT_TRUE(PlayUntil([&] { return !shots.empty(); }, 0.5));
    // The enemy can arrive just after a search, so the longest wait is one full tenth plus a frame
    // and a half, 0.125 seconds. A shooter that sat out its whole interval of 2 after a failed
    // search would miss even the half second allowed above.
    EXPECT_LE(shots[0] - arrived, 0.1 + 1.5 / 60);
}

// The spawner has no case here because it fires without an enemy.
INSTANTIATE_TEST_SUITE_P(Shooters, ShooterReachTest,
                         ::testing::Values(ReachCase{"Forward", Kind::Forward, {0, 0, 5}},
                                           ReachCase{"ToTarget", Kind::ToTarget, {3, 0, 0}}),
                         [](const ::testing::TestParamInfo<ReachCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(ShooterFixture, HoldsFireDuringTheUpgradeChoice) {
    // The spawner needs no target, so only the level's state can hold it back.
    SkillBase* skill = MakeSpawner();
    RecordShots(*skill);
    skill->Activate();
    Play(0.5);
    ASSERT_EQ(shots.size(), 1u);
    level->OnPlayerLevelUp();
    // Five seconds would be enough for two more shots if the wait kept running during the choice.
    Play(5);
    EXPECT_EQ(shots.size(), 1u);
    level->ResumeGameplay();
    // Half a second of the wait had passed before the choice, which leaves 1.5, so 1.6 is enough.
    // A wait that started over would need 2 and leave the count at one.
    Play(1.6);
    EXPECT_EQ(shots.size(), 2u) << "the wait resumes where it stood";
}

TEST_F(ShooterFixture, AProjectileInFlightKeepsTheDamageOfItsShot) {
    Enemy* enemy = EnemyAt({0, 0, 6});
    enemy->Health()->SetHealth(100000);
    ProjectileShooterForward* skill = MakeForward(100);
    // The speed is lowered on the template before activation, since each shot is a copy of it.
    // From about 0.5 to 6 ahead at 2 per second the flight takes a little under three seconds,
    // long enough to upgrade the skill on the way.
    GameTest::Field<float>(*GameTest::Field<Platform::Ref<ProjectileToTarget>>(*skill, "_projectileTemplate"),
                           "_speed") = 2;
    RecordShots(*skill);
    skill->Activate();
    Play(2.0 / 60);
    ASSERT_EQ(shots.size(), 1u);
    // The skill now stands at 100 * 2 + 10 = 210, while the bolt already in the air was handed
    // 100.
    skill->IncreaseDamage(10);
    EXPECT_FLOAT_EQ(skill->CurrentDamage(), 210);
    ASSERT_TRUE(PlayUntil([&] { return !hits.empty(); }, 4));
    // A second bolt leaves after two seconds with the new damage, but at the same speed it cannot
    // overtake the first, so the first record belongs to the shot fired before the upgrade.
    EXPECT_FLOAT_EQ(hits[0].asked, 100);
    EXPECT_EQ(hits[0].enemy, enemy);
}

TEST_F(ShooterFixture, ForwardBoxTurnsWithTheHeroAndIgnoresNonEnemies) {
    Enemy* behind = EnemyAt({0, 0, -5});
    Platform::SceneObject* crate = Platform::SceneObject::Create("Crate");
    // The crate shares the enemies' layer and stands 3 ahead, inside the box, so the mask lets it
    // through and only a check for an actual enemy can reject it.
    crate->SetLayer(EnemyTest::EnemyLayer);
    crate->GetTransform()->SetPosition(hero->GetTransform()->Position() + glm::vec3(0, 0.5f, 3));
    crate->AddComponent<Platform::BoxCollider>();
    ProjectileShooterForward* skill = MakeForward();
    RecordShots(*skill);
    skill->Activate();
    Play(1);
    EXPECT_TRUE(shots.empty()) << "a box holding no enemy is an empty box";
    // Half a turn about the vertical axis swings the box to z from -10 to 0. The enemy at -5 is
    // now inside and the crate at 3 is outside.
    hero->GetTransform()->SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    // Two tenths cover at least one repeated search but stay far below the interval, so exactly
    // one shot fits.
    Play(0.2);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(skill->FindTarget(), behind);
}

TEST_F(ShooterFixture, ForwardAimsAtTheNearestEnemyInTheBox) {
    // The farther enemy is created first, so a search that returned the first one found would
    // fail. The other is about 3.2 away, and its sideways offset of 1 is still within the box's
    // half width of 2.
    EnemyAt({0, 0, 8});
    Enemy* near = EnemyAt({1, 0, 3});
    ProjectileShooterForward* skill = MakeForward();
    skill->Activate();
    Play(1.0 / 60);
    EXPECT_EQ(skill->FindTarget(), near);
}

struct HandCase {
    const char* name;
    SkillInfo::EPartOfBody part;
    bool right;
};

class ShooterHandTest : public ShooterFixture, public ::testing::WithParamInterface<HandCase> {};

TEST_P(ShooterHandTest, FiresFromItsOwnHandAndMovesOnlyThatHand) {
    const HandCase& c = GetParam();
    // Again the farther enemy, at 4.5 against 3, comes first, so the order of creation cannot give
    // the right answer by chance.
    Enemy* far = EnemyAt({4.5f, 0, 0});
    Enemy* near = EnemyAt({0, 0, -3});
    near->Health()->SetHealth(100000);
    ProjectileShooterToTarget* skill = MakeToTarget(c.part);
    // Where the shot starts and where the hand is, both at the moment of the shot.
    std::vector<std::pair<glm::vec3, glm::vec3>> origins;
    // The positions are taken inside the event because by the end of the frames the bolt has flown
    // on and the hand may have moved. One recorded pair then also means that one bolt was in the
    // scene at one shot.
    skill->OnStartInterval.Subscribe([&] {
        const Player::PlayerPivots& pivots = hero->Pivots();
        Platform::Transform* hand = c.right ? pivots.RightHand() : pivots.LeftHand();
        for (ProjectileToTarget* shot : HomingShots()) {
            origins.emplace_back(shot->GetTransform()->Position(), hand->Position());
        }
    });
    skill->Activate();
    Play(2.0 / 60);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_LT(glm::distance(origins[0].first, origins[0].second), 1e-4f);
    EXPECT_EQ(skill->ClosestEnemy(), near);
    IkController* ik = hero->IkController();
    ASSERT_NE(ik, nullptr);
    // The same flag picks the hand that should follow the target and the one that must stay free,
    // so a shooter that moved both would fail on the second.
    Platform::Transform* aimed = c.right ? ik->RightHand.Get() : ik->LeftHand.Get();
    Platform::Transform* other = c.right ? ik->LeftHand.Get() : ik->RightHand.Get();
    EXPECT_EQ(aimed, near->Center());
    EXPECT_EQ(other, nullptr);
    (void)far;
}

INSTANTIATE_TEST_SUITE_P(Hands, ShooterHandTest,
                         ::testing::Values(HandCase{"RightHand", SkillInfo::EPartOfBody::RightHand, true},
                                           HandCase{"LeftHand", SkillInfo::EPartOfBody::LeftHand, false},
                                           HandCase{"HeadUsesTheLeft", SkillInfo::EPartOfBody::Head, false}),
                         [](const ::testing::TestParamInfo<HandCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(ShooterFixture, ToTargetLetsGoOfTheHandWhenNothingIsInReach) {
    Enemy* enemy = EnemyAt({0, 0, 3});
    // Damage of 200 kills in one shot. The half second played next is shorter than the interval of
    // 2, so no second shot can have helped.
    ProjectileShooterToTarget* skill = MakeToTarget(SkillInfo::EPartOfBody::RightHand, 200);
    skill->Activate();
    Play(0.5);
    EXPECT_LE(enemy->Health()->CurrentHealth(), 0);
    // Long enough for the wait to end and for another search to run, which is when the shooter
    // finds nobody and has to clear its target.
    Play(ProjectileShooterToTarget::RetrySeconds + 2);
    EXPECT_EQ(skill->ClosestEnemy(), nullptr);
    // The hand must be released as well; otherwise the IK would go on pointing at an enemy that is
    // dead.
    EXPECT_EQ(hero->IkController()->RightHand.Get(), nullptr);
}

} // namespace
