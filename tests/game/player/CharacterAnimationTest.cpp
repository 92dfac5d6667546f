// The hero's animation as it plays: its speed fed to the animator from the mover, and
// the authored switches to flying and gliding with the model's rise and hover.
#include "game/flow/LevelManager.h"
#include "game/player/CharacterAnimatorController.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/player/TopDownMovement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/player/HeroRig.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Plays a spawned hero frame by frame and checks what its CharacterAnimatorController does to the
// animator, the air particle and the model's height. Spawn authors a hero template, lets a level
// make the hero from it and keeps pointers into that hero, so it must come first in each test.
// Calls go through Run or straight to the controller, and Frames and Seconds then move time on by
// Step. The derived fixtures add tables of cases for speed, for set switches and for a second call
// during a rise or hover.
constexpr double Step = 1.0 / 60;

// A level with a hero whose model animates a locomotion set; the fly and glider sets
// and the air particle are authored on the hero as content does.
class CharacterAnimationTest : public ::testing::Test {
public:
    // Public, because the case structs outside the fixture name it in their tables.
    enum class Call { Fly, Glider };

protected:
    // Everything is authored on the template before the level is made, since the hero comes from
    // it. The fixture's pointers are then read from the hero, not from the template. It returns
    // void because GoogleTest's fatal assertions need that.
    void Spawn() {
        Player* heroTemplate = GameTest::MakeHeroTemplate();
        Platform::SceneObject* model = GameTest::MakeTemplate("Model");
        model->GetTransform()->SetParent(heroTemplate->GetTransform(), false);
        model->AddComponent<Platform::Animator>()->SetAnimationSet(_locomotion);
        Platform::SceneObject* air = GameTest::MakeTemplate("AirParticle");
        air->GetTransform()->SetParent(heroTemplate->GetTransform(), false);
        // Starts hidden, so an air object seen active later was switched on by the controller.
        air->SetActive(false);
        auto* particle = air->AddComponent<Platform::ParticleSystem>();
        auto* animation = heroTemplate->GetSceneObject()->AddComponent<CharacterAnimatorController>();
        using SetRef = std::shared_ptr<Platform::AnimationSet>;
        GameTest::Field<SetRef>(*animation, "_flyAnimatorController") = _fly;
        GameTest::Field<SetRef>(*animation, "_flyGliderAnimatorController") = _glider;
        GameTest::Field<Platform::Ref<Platform::ParticleSystem>>(*animation, "_airParticle") = particle;

        _level = GameTest::MakeLevel(heroTemplate, {GameTest::MakePoint("Spawn", {0, 0, 0})});
        _hero = _level->Player();
        ASSERT_NE(_hero, nullptr);
        _animation = _hero->GetComponent<CharacterAnimatorController>();
        ASSERT_NE(_animation, nullptr);
        _animator = _animation->Animator();
        ASSERT_NE(_animator, nullptr);
        // The controller must drive the animator under its own hero. One still pointing at the
        // template's model would make the later checks watch the wrong object.
        ASSERT_EQ(_animator->GetTransform()->Parent(), _hero->GetTransform()) << "the clone's own model";
        // The particle's object is inactive at this point, so the search has to take in inactive
        // children.
        _air = _hero->GetComponentInChildren<Platform::ParticleSystem>(true)->GetSceneObject();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(Step);
        }
    }
    // Rounds to the nearest frame: 0.15 s is 9 frames, where cutting off a quotient that lands
    // just under 9 would give 8.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / Step))); }
    void Run(Call call) {
        if (call == Call::Fly) {
            _animation->SetFlyAnimator();
        } else {
            _animation->SetGliderAnimator();
        }
    }
    glm::vec3 ModelPosition() const { return _animator->GetTransform()->LocalPosition(); }

    Platform::LogCapture _log; // the level has no interface, camera or waves here
    Platform::SceneHost _host;
    // The three sets differ only in their names and their clips' names, which is enough to tell
    // which one the animator holds.
    std::shared_ptr<Platform::AnimationSet> _locomotion = HeroRig::Set("Locomotion");
    std::shared_ptr<Platform::AnimationSet> _fly = HeroRig::Set("Fly");
    std::shared_ptr<Platform::AnimationSet> _glider = HeroRig::Set("Glider");
    LevelManager* _level = nullptr;
    Player* _hero = nullptr;
    CharacterAnimatorController* _animation = nullptr;
    Platform::Animator* _animator = nullptr;
    Platform::SceneObject* _air = nullptr;
};

struct SpeedCase {
    const char* name;
    bool playing;
    float moveSpeedStat;
    float speed; // |(forward × 5 × multiplier) + (0, -2, 0)|
};

class CharacterSpeedTest : public CharacterAnimationTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CharacterSpeedTest, SpeedIsTheLengthOfTheMoveVector) {
    const SpeedCase& c = GetParam();
    Spawn();
    // The stat is changed before play starts, so the frames that follow all run with the same
    // multiplier.
    _hero->Stats()->AddMoveSpeed(c.moveSpeedStat);
    if (c.playing) {
        _level->StartLevel();
        _level->ResumeGameplay();
    }
    Frames(3);
    // The first check holds the result against the sum worked by hand, the second against the
    // mover's own vector. If only the first fails, the mover's speed is off and not the feed to
    // the animator.
    EXPECT_NEAR(_animator->GetFloat("Speed"), c.speed, 1e-3f);
    EXPECT_NEAR(_animator->GetFloat("Speed"), glm::length(_hero->Movement()->MoveDirection()), 1e-5f);
}

// The stat acts as a percentage on the 5 of forward speed: 50 gives 7.5, and √(56.25 + 4) is about
// 7.76, while -100 leaves no forward part and so 2. Before play even the downward part is missing,
// hence 0.
INSTANTIATE_TEST_SUITE_P(
    Movement, CharacterSpeedTest,
    ::testing::Values(SpeedCase{"BeforePlayTheHeroStands", false, 0, 0},
                      SpeedCase{"RunningAtBaseSpeed", true, 0, std::sqrt(25.0f + 4.0f)},
                      SpeedCase{"RunningFasterWithTheStat", true, 50, std::sqrt(56.25f + 4.0f)},
                      SpeedCase{"StoppedByTheStatOnlyTheDownwardPartIsLeft", true, -100, 2}),
    [](const auto& param) { return std::string(param.param.name); });

struct SwitchCase {
    const char* name;
    std::vector<CharacterAnimationTest::Call> calls;
    // Must match a name given to HeroRig::Set in the fixture, since the test compares names.
    const char* set;
    bool airShown;
};

class CharacterSetSwitchTest : public CharacterAnimationTest,
                               public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CharacterSetSwitchTest, SwitchesSetAndAirAndLiftsTheModelIntoItsHover) {
    const SwitchCase& c = GetParam();
    Spawn();
    // One frame runs between calls, so a second call arrives while the first one's rise has barely
    // begun.
    for (Call call : c.calls) {
        Run(call);
        Frames(1);
    }
    EXPECT_EQ(_animator->GetAnimationSet()->Name(), c.set);
    EXPECT_EQ(_air->ActiveSelf(), c.airShown);

    // The margin of 0.05 s takes the model past its rise, so from here on its height must stay
    // within the hover's band.
    Seconds(CharacterAnimatorController::RiseSeconds + 0.05);
    EXPECT_GT(ModelPosition().y, CharacterAnimatorController::HoverHeight.y - 1e-4f);
    EXPECT_LE(ModelPosition().y, CharacterAnimatorController::RiseHeight.y + 1e-4f);
    // The hover bobs for good between the two heights, never settling.
    float low = 10, high = -10;
    // 150 frames are 2.5 s, which has to cover both ends of the bob. The starting values 10 and
    // -10 lie outside the heights, so the first sample replaces both.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        low = std::min(low, ModelPosition().y);
        high = std::max(high, ModelPosition().y);
    }
    EXPECT_NEAR(low, CharacterAnimatorController::HoverHeight.y, 0.02f);
    EXPECT_NEAR(high, CharacterAnimatorController::RiseHeight.y, 0.02f);
    EXPECT_TRUE(_animation->MoveTween().IsPlaying());
}

constexpr auto Fly = CharacterAnimationTest::Call::Fly;
constexpr auto Glider = CharacterAnimationTest::Call::Glider;
// The switch works one way: gliding replaces flying and hides the air, but flying after gliding
// leaves the glider set on and the air hidden.
INSTANTIATE_TEST_SUITE_P(
    Calls, CharacterSetSwitchTest,
    ::testing::Values(SwitchCase{"Fly", {Fly}, "Fly", true}, SwitchCase{"Glider", {Glider}, "Glider", false},
                      SwitchCase{"GliderAfterFlyHidesTheAir", {Fly, Glider}, "Glider", false},
                      SwitchCase{"FlyAfterGliderChangesNothing", {Glider, Fly}, "Glider", false}),
    [](const auto& param) { return std::string(param.param.name); });

struct RestartCase {
    const char* name;
    CharacterAnimationTest::Call first;
    CharacterAnimationTest::Call second;
    // Time between the two calls, which decides whether the second one lands in the rise or in the
    // hover.
    double gapSeconds;
};

class CharacterRiseRestartTest : public CharacterAnimationTest,
                                 public ::testing::WithParamInterface<RestartCase> {};

// A second call, within the rise or during the hover, leaves exactly one tween on the
// model; killing the handle then stills it, so no hover is left running unowned.
TEST_P(CharacterRiseRestartTest, ASecondCallLeavesOneHoverOwnedByTheHandle) {
    const RestartCase& c = GetParam();
    Spawn();
    Run(c.first);
    Seconds(c.gapSeconds);
    // Read before the second call so that one frame later a jump back to the ground, or to any
    // other fixed start, shows up as more than 0.1.
    const float before = ModelPosition().y;
    Run(c.second);
    Frames(1);
    EXPECT_NEAR(ModelPosition().y, before, 0.1f) << "the rise restarts from where the model is";
    // Twice the rise and a little more, so the second rise is over and the handle should hold the
    // hover that follows it.
    Seconds(CharacterAnimatorController::RiseSeconds * 2 + 0.2);

    Platform::Tween hover = _animation->MoveTween();
    ASSERT_TRUE(hover.IsPlaying());
    EXPECT_LT(hover.Loops(), 0) << "the handle holds the endless hover";
    hover.Kill(false);
    // Read after the kill, so only a tween that is still running could change it in the next half
    // second.
    const glm::vec3 stopped = ModelPosition();
    Seconds(0.5);
    EXPECT_EQ(ModelPosition(), stopped) << "another hover still moves the model";
    // Kill by target returns how many tweens it ended. Zero also rules out one that is still
    // registered on the model but happens not to move it.
    EXPECT_EQ(Platform::TweenManager::Get().Kill(_animator->GetTransform()), 0);
}

// The gaps hang on RiseSeconds: the first three must stay shorter than it and the last one longer,
// or the cases no longer test what they are called.
INSTANTIATE_TEST_SUITE_P(Calls, CharacterRiseRestartTest,
                         ::testing::Values(RestartCase{"FlyTwiceWithinTheRise", Fly, Fly, 0.1},
                                           RestartCase{"GliderTwiceWithinTheRise", Glider, Glider, 0.15},
                                           RestartCase{"GliderWithinTheFlyRise", Fly, Glider, 0.2},
                                           RestartCase{"FlyAgainDuringTheHover", Fly, Fly, 1.0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CharacterAnimationTest, DisableFreezesTheAnimatorAndEnableResumesIt) {
    Spawn();
    _animation->DisableAnimator();
    EXPECT_FALSE(_animator->Enabled());
    _animation->EnableAnimator();
    EXPECT_TRUE(_animator->Enabled());
}

TEST_F(CharacterAnimationTest, ASwitchWithoutItsSetKeepsTheCurrentSetAndSaysWhich) {
    Spawn();
    // Cleared on the spawned hero, after the level has made it, so the rest of the setup is the
    // usual one.
    GameTest::Field<std::shared_ptr<Platform::AnimationSet>>(*_animation, "_flyAnimatorController") = nullptr;
    // A capture of its own, so the count below leaves out what was logged while spawning.
    Platform::LogCapture log;
    _animation->SetFlyAnimator();
    Seconds(0.5);
    EXPECT_EQ(_animator->GetAnimationSet(), _locomotion);
    // No height gained in half a second means that the refused switch did not start the rise
    // either.
    EXPECT_EQ(ModelPosition(), glm::vec3(0));
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(log.Messages(Platform::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(Platform::LogLevel::Error)[0].find("_flyAnimatorController"), std::string::npos);
}

} // namespace
