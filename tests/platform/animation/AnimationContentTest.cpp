/*
 * Checks how animation clips and sets are read from JSON, above all what happens when a part of
 * them is wrong. ContentFolder writes small files into a temporary folder and registers it as a
 * content root, so each test loads them through AssetLibrary as the game would. A clip with a
 * fault is refused as a whole by an exception that names the file and the place in it. A set drops
 * the faulty part, logs it and loads the rest, and is refused only when no state is left or its
 * bases form a circle. The tests read those reports through a LogCapture opened before the load.
 */
#include "AnimationFixture.h"

#include "platform/animation/AnimationClipReader.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <random>

using namespace Platform;
using AnimationTest::AnimationFixture;

namespace {

const char* GoodClip = R"({ "name": "Run", "length": 0.8, "loop": true,
  "tracks": [ { "bone": "LeftUpperLeg", "rotation": [ [0.0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0] ],
                "position": [ [0.0, 0, 0.95, 0], [0.4, 0, 1.0, 0] ] } ],
  "events": [ { "time": 0.3, "name": "Step" } ] })";

// States and transitions are pasted in as they are, so callers put the commas between several of
// them. The default state is fixed to "A", so a set made without that state would report a second
// problem.
std::string SetWith(const std::string& states, const std::string& transitions,
                    const std::string& extra = "") {
    return R"({ "name": "S", "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Go", "type": "trigger" },
      { "name": "Dead", "type": "bool" } ], "defaultState": "A", )" +
           extra + R"( "states": [ )" + states + R"( ], "transitions": [ )" + transitions + " ] }";
}
// Both states play the good clip and the transition uses a declared trigger, so whatever a case
// reports comes from what it adds to them.
const std::string StateA = R"({ "name": "A", "clip": "a/good.clip.json" })";
const std::string StateB = R"({ "name": "B", "clip": "a/good.clip.json" })";
const std::string AToB =
    R"({ "from": "A", "to": "B", "conditions": [ { "parameter": "Go", "op": "trigger" } ] })";

// Content files in a folder of their own, searched as a content root.
class ContentFolder : public AnimationFixture {
public:
    ContentFolder() {
        std::random_device seed;
        // The random suffix keeps test processes that run at the same time out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() / ("anim-content-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "a");
        AssetLibrary::AddRoot(folder);
        Write("a/good.clip.json", GoodClip);
        // Not valid JSON, for the set whose state names a clip file that exists but cannot be
        // read.
        Write("a/broken.clip.json", "{");
        Write("a/base.set.json", SetWith(StateA + "," + StateB, AToB));
    }
    ~ContentFolder() {
        // The library lets go of the folder before it is deleted. This drops every root, not just
        // this one.
        AssetLibrary::ClearRoots();
        std::error_code ec;
        // The form with an error code does not throw, which a destructor must not do; a folder
        // that cannot be removed is left behind.
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& path, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load asks for it. Just the folder "a" exists, so other folders would have to be created
        // first.
        std::ofstream(folder / path) << text;
    }
    // The problems reported for `path`, as "pointer: reason".
    static std::vector<std::string> ErrorsAbout(const LogCapture& log, const std::string& path) {
        std::vector<std::string> out;
        for (const std::string& m : log.Messages(LogLevel::Error)) {
            // Matches the text anywhere in the message and returns the message whole, so a pointer
            // such as "/base" works as a filter as well as a file name.
            if (m.find(path) != std::string::npos) {
                out.push_back(m);
            }
        }
        return out;
    }
    std::filesystem::path folder;
};

TEST(AnimationClipTest, SamplesInterpolateAndHoldOutsideTheKeys) {
    // Keys at 0.2 and 0.6 leave room on both sides. Time 0.4 is halfway and gives 20 degrees and
    // height 1; 0.5 is three quarters and gives 30 and 1.5. At 0 the first key holds, at 0.9 the
    // last.
    std::vector<AnimationClip::RotationKey> keys{{0.2f, Rotation::Euler(0, 0, 0)},
                                                 {0.6f, Rotation::Euler(40, 0, 0)}};
    std::vector<AnimationClip::PositionKey> moves{{0.2f, {0, 0, 0}}, {0.6f, {0, 2, 0}}};
    struct Case {
        float time, degrees, height;
    };
    for (Case c :
         {Case{0, 0, 0}, Case{0.2f, 0, 0}, Case{0.4f, 20, 1}, Case{0.5f, 30, 1.5f}, Case{0.9f, 40, 2}}) {
        glm::quat q = AnimationClip::SampleRotation(keys, c.time);
        // For a turn about x alone, q.x is the sine and q.w the cosine of half the angle, so twice
        // their arc tangent gives the angle back.
        EXPECT_NEAR(glm::degrees(2 * std::atan2(q.x, q.w)), c.degrees, 0.01f) << "time " << c.time;
        EXPECT_NEAR(AnimationClip::SamplePosition(moves, c.time).y, c.height, 1e-4f) << "time " << c.time;
    }
    auto loop = AnimationFixture::Hold("L", "B", 0, 0.8f, true);
    auto once = AnimationFixture::Hold("O", "B", 0, 0.8f, false);
    // One second into a clip of 0.8 wraps to 0.2 when it loops and stays at the end, 0.8, when it
    // does not.
    EXPECT_NEAR(loop->LocalTime(1.0f), 0.2f, 1e-5f);
    EXPECT_NEAR(once->LocalTime(1.0f), 0.8f, 1e-5f);
}

// ---- bad clips -------------------------------------------------------------------

struct BadClip {
    const char* name;
    std::string json;
    // Where in the file the problem lies, as a JSON pointer; "/" stands for the whole document.
    const char* pointer;
};

std::string ManyTracks(int count) {
    std::string tracks;
    for (int i = 0; i < count; ++i) {
        // Numbered bone names keep the tracks distinct, so their count is the one thing wrong with
        // the clip.
        tracks += std::string(i ? "," : "") + R"({ "bone": "B)" + std::to_string(i) + R"(" })";
    }
    return R"({ "name": "Many", "length": 1, "tracks": [ )" + tracks + " ] }";
}

class BadClipTest : public ::testing::TestWithParam<BadClip>, public ContentFolder {};

TEST_P(BadClipTest, IsRefusedWithFilePointerAndReasonWhileOthersLoad) {
    const BadClip& c = GetParam();
    Write("a/bad.clip.json", c.json);
    LogCapture log;
    // Caught by hand because the text of the exception matters, not just that one is thrown.
    try {
        AssetLibrary::Load<AnimationClip>("a/bad.clip.json");
        FAIL() << "the clip loaded";
    } catch (const std::runtime_error& ex) {
        EXPECT_NE(std::string(ex.what()).find("bad.clip.json"), std::string::npos) << ex.what();
        // The pointer is searched for with its separators, so "/" does not match a slash in the
        // file's path and "/tracks" does not match "/tracks/0/bone".
        EXPECT_NE(std::string(ex.what()).find(std::string(": ") + c.pointer + ": "), std::string::npos)
            << ex.what();
    }
    auto errors = ErrorsAbout(log, "bad.clip.json");
    ASSERT_FALSE(errors.empty());
    // Loaded after the failure, to show that a refused clip does not keep the next one from
    // loading.
    auto good = AssetLibrary::Load<AnimationClip>("a/good.clip.json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Tracks().size(), 1u);
    EXPECT_EQ(good->Events().size(), 1u);
}

// The pointer goes as deep as the fault allows. With keys at 0.5 and then 0.2 it is the second
// key, index 1, that is named, and so is a key at 1.5 in a clip of length 1. One track over the
// limit is a fault of the list, so "/tracks" is named and no single track.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    ::testing::Values(
        BadClip{"NotJson", "{ \"name\": ", "/"}, BadClip{"NotAnObject", "[1, 2]", "/"},
        BadClip{"NoLength", R"({ "name": "X", "tracks": [] })", "/length"},
        BadClip{"ZeroLength", R"({ "name": "X", "length": 0, "tracks": [] })", "/length"},
        BadClip{"NoName", R"({ "length": 1, "tracks": [] })", "/name"},
        BadClip{"TrackWithoutBone", R"({ "name": "X", "length": 1, "tracks": [ { "rotation": [] } ] })",
                "/tracks/0/bone"},
        BadClip{
            "KeysOutOfOrder",
            R"({ "name": "X", "length": 1, "tracks": [ { "bone": "B", "rotation": [[0.5,0,0,0],[0.2,0,0,0]] } ] })",
            "/tracks/0/rotation/1"},
        BadClip{"KeyOfThreeNumbers",
                R"({ "name": "X", "length": 1, "tracks": [ { "bone": "B", "rotation": [[0.5,0,0]] } ] })",
                "/tracks/0/rotation/0"},
        BadClip{
            "KeyPastTheEnd",
            R"({ "name": "X", "length": 1, "tracks": [ { "bone": "B", "position": [[0,0,0,0],[1.5,0,0,0]] } ] })",
            "/tracks/0/position/1"},
        BadClip{"KeyNotANumber",
                R"({ "name": "X", "length": 1, "tracks": [ { "bone": "B", "rotation": [[0,"a",0,0]] } ] })",
                "/tracks/0/rotation/0"},
        BadClip{"EventOutsideTheClip",
                R"({ "name": "X", "length": 1, "tracks": [], "events": [ { "time": 2, "name": "Hit" } ] })",
                "/events/0/time"},
        BadClip{"TooManyTracks", ManyTracks(AnimationClipReader::MaxTracks + 1), "/tracks"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bad sets --------------------------------------------------------------------

struct BadSet {
    const char* name;
    std::string json;
    // In the order they are reported, since the test compares them one by one.
    std::vector<std::string> pointers;
    std::vector<std::string> states; // what loads
    const char* defaultState;
    size_t transitions;
};

class BadSetTest : public ::testing::TestWithParam<BadSet>, public ContentFolder {};

TEST_P(BadSetTest, ReportsThePartAndLoadsTheRest) {
    const BadSet& c = GetParam();
    Write("a/bad.set.json", c.json);
    LogCapture log;
    auto set = AssetLibrary::Load<AnimationSet>("a/bad.set.json");
    ASSERT_TRUE(set);
    auto errors = ErrorsAbout(log, "bad.set.json");
    // The number must match exactly, so a follow-up error nobody expected fails the case as surely
    // as a missing one.
    ASSERT_EQ(errors.size(), c.pointers.size()) << ::testing::PrintToString(errors);
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(": " + c.pointers[i] + ": "), std::string::npos) << errors[i];
    }
    std::vector<std::string> names;
    for (const auto& s : set->States()) {
        names.push_back(s.name);
    }
    EXPECT_EQ(names, c.states);
    // The default is an index into the states that loaded, not into those written in the file, so
    // skipped states must not shift it.
    EXPECT_EQ(set->States()[static_cast<size_t>(set->DefaultState())].name, c.defaultState);
    EXPECT_EQ(set->Transitions().size(), c.transitions);
}

// A fault can bring on another: when state B is dropped for its missing clip, the transition to B
// has no target and is reported as well. A faulty condition costs its own transition and leaves
// the one before it, so one of two remains. An unknown default falls back to the first state in
// file order, here B. An override that matches nothing in the base leaves the base's two states
// and its transition as they were.
INSTANTIATE_TEST_SUITE_P(
    Sets, BadSetTest,
    ::testing::Values(
        BadSet{"MissingClip",
               SetWith(StateA + R"(, { "name": "B", "clip": "a/none.clip.json" })", ""),
               {"/states/1/clip"},
               {"A"},
               "A",
               0},
        BadSet{"BadClipFile",
               SetWith(StateA + R"(, { "name": "B", "clip": "a/broken.clip.json" })", ""),
               {"/states/1/clip"},
               {"A"},
               "A",
               0},
        BadSet{"DuplicateState", SetWith(StateA + "," + StateA, ""), {"/states/1/name"}, {"A"}, "A", 0},
        BadSet{"StateWithClipAndBlend",
               SetWith(StateA + R"(, { "name": "B", "clip": "a/good.clip.json", "blend": {} })", ""),
               {"/states/1"},
               {"A"},
               "A",
               0},
        BadSet{"BlendOnABool",
               SetWith(StateA + R"(, { "name": "B", "blend": { "parameter": "Dead", "clips": [
                   { "clip": "a/good.clip.json", "threshold": 0 } ] } })",
                       ""),
               {"/states/1/blend/parameter"},
               {"A"},
               "A",
               0},
        BadSet{"TransitionToASkippedState",
               SetWith(StateA + R"(, { "name": "B", "clip": "a/none.clip.json" })", AToB),
               {"/states/1/clip", "/transitions/0/to"},
               {"A"},
               "A",
               0},
        BadSet{
            "OpOfTheWrongType",
            SetWith(
                StateA + "," + StateB,
                AToB +
                    R"(, { "from": "B", "to": "A", "conditions": [ { "parameter": "Dead", "op": "greater", "value": 1 } ] })"),
            {"/transitions/1/conditions/0/op"},
            {"A", "B"},
            "A",
            1},
        BadSet{
            "UnknownParameter",
            SetWith(
                StateA + "," + StateB,
                AToB +
                    R"(, { "from": "B", "to": "A", "conditions": [ { "parameter": "Sped", "op": "less", "value": 1 } ] })"),
            {"/transitions/1/conditions/0/parameter"},
            {"A", "B"},
            "A",
            1},
        BadSet{"NoConditionsAndNoExitTime",
               SetWith(StateA + "," + StateB, AToB + R"(, { "from": "B", "to": "A", "conditions": [] })"),
               {"/transitions/1"},
               {"A", "B"},
               "A",
               1},
        BadSet{"MissingDefaultStartsInTheFirst",
               R"({ "name": "S", "defaultState": "Z", "states": [ )" + StateB + "," + StateA + " ] }",
               {"/defaultState"},
               {"B", "A"},
               "B",
               0},
        BadSet{"UnknownParameterType",
               R"({ "name": "S", "parameters": [ { "name": "P", "type": "vector" } ], "states": [ )" +
                   StateA + " ] }",
               {"/parameters/0/type"},
               {"A"},
               "A",
               0},
        BadSet{"OverrideOfAnUnknownClip",
               R"({ "name": "O", "base": "a/base.set.json", "overrides": { "Walk": "a/good.clip.json" } })",
               {"/overrides/Walk"},
               {"A", "B"},
               "A",
               1}),
    [](const auto& info) { return std::string(info.param.name); });

class SetRefusalTest : public ::testing::Test, public ContentFolder {};

TEST_F(SetRefusalTest, ASetWithNoUsableStateIsRefused) {
    // The one state is skipped for its missing clip, as in the sets above, but here nothing
    // remains to start in.
    Write("a/empty.set.json",
          R"({ "name": "E", "states": [ { "name": "A", "clip": "a/none.clip.json" } ] })");
    LogCapture log;
    EXPECT_THROW(AssetLibrary::Load<AnimationSet>("a/empty.set.json"), std::runtime_error);
    EXPECT_FALSE(ErrorsAbout(log, "empty.set.json").empty());
}

TEST_F(SetRefusalTest, OverrideSetsNamingThemselvesThroughTheirBasesAreRefused) {
    // Each set names the other as its base, so following the bases has to stop by itself and not
    // run on for ever.
    Write("a/x.set.json", R"({ "name": "X", "base": "a/y.set.json" })");
    Write("a/y.set.json", R"({ "name": "Y", "base": "a/x.set.json" })");
    LogCapture log;
    EXPECT_THROW(AssetLibrary::Load<AnimationSet>("a/x.set.json"), std::runtime_error);
    // Filtered by pointer and not by file, because either of the two files may be the one
    // reported.
    EXPECT_FALSE(ErrorsAbout(log, "/base").empty());
    // The good base beside them still loads.
    EXPECT_EQ(AssetLibrary::Load<AnimationSet>("a/base.set.json")->States().size(), 2u);
}

TEST_F(SetRefusalTest, AnimatorKeepsItsSetWhenASwitchCannotLoad) {
    // Opened before the good set is loaded, so the single error counted at the end also shows that
    // this load reported nothing.
    LogCapture log;
    SceneObject* model = MakeRig();
    auto* animator = AnimatorOn(model, AssetLibrary::Load<AnimationSet>("a/base.set.json"));
    // One frame puts the animator in state A before the switch is tried, and another after it
    // shows that the old set still plays.
    Frames(1);
    EXPECT_FALSE(animator->SetSet("a/missing.set.json"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
