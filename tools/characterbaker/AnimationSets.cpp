/*
 * Builds the animation state machines as JSON and pairs each with the asset path it is stored
 * under. The two plain hero sets share one shape, a single state that blends two clips by speed.
 * The glider set only replaces clips of a base set, and the enemy set is a full machine driven by
 * triggers and variant numbers. Sets refer to clips and to each other by path alone, so those
 * strings must agree with the paths the clips are given.
 */
#include "tools/characterbaker/AnimationSets.h"

namespace CharacterBaker {

namespace {
using nlohmann::json;

// The hero's "Speed" is the length of its move vector, which carries a constant
// downward part of 2: standing reads 2, full running speed about 5.4.
constexpr float StandingSpeed = 2;
// Kept below the 5.4 of a full run, so a hero at full speed is past the upper threshold.
constexpr float RunningSpeed = 5;

// Takes clip names without folder or ending: "hero_idle" becomes animations/hero_idle.clip.json.
// `a` belongs to standing, `b` to running.
json Blend(const std::string& a, const std::string& b) {
    return {{"parameter", "Speed"},
            {"clips",
             {{{"clip", "animations/" + a + ".clip.json"}, {"threshold", StandingSpeed}},
              {{"clip", "animations/" + b + ".clip.json"}, {"threshold", RunningSpeed}}}}};
}

// The extra pair of braces around the one parameter and the one state keeps each an array holding
// one object. json::array() writes an empty list, which bare braces would not.
json Locomotion(const std::string& name, const std::string& still, const std::string& moving) {
    return {{"name", name},
            {"parameters", {{{"name", "Speed"}, {"type", "float"}, {"default", 0}}}},
            {"defaultState", "Locomotion"},
            {"states", {{{"name", "Locomotion"}, {"speed", 1}, {"blend", Blend(still, moving)}}}},
            {"transitions", json::array()}};
}

// For tests that need no value: "trigger", "true" and "false".
json Condition(const std::string& parameter, const std::string& op) {
    return {{"parameter", parameter}, {"op", op}};
}
json Equals(const std::string& parameter, int value) {
    return {{"parameter", parameter}, {"op", "equals"}, {"value", value}};
}

// Yields 11 states, Idle and Run plus three variants each of Punch, Die and Victory, and 17
// transitions, two shared ones and five per variant.
json Enemy() {
    json states = {{{"name", "Idle"}, {"clip", "animations/enemy_idle.clip.json"}, {"speed", 1}},
                   {{"name", "Run"}, {"clip", "animations/enemy_run.clip.json"}, {"speed", 1}}};
    // Alive-only moves fire from any state, never while "Die" holds the enemy down.
    json transitions = {{{"from", "Any"},
                         {"to", "Run"},
                         {"duration", 0.15},
                         {"conditions", {Condition("Run", "trigger"), Condition("Die", "false")}}},
                        {{"from", "Any"},
                         {"to", "Idle"},
                         {"duration", 0.2},
                         {"conditions", {Condition("Idle", "trigger"), Condition("Die", "false")}}}};
    // The index ties a variant's state, clip and selector value together: PunchAnim 1 leads to
    // Punch1, which plays enemy_punch1. A selector outside 0 to 2 matches no variant.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        states.push_back(
            {{"name", "Punch" + n}, {"clip", "animations/enemy_punch" + n + ".clip.json"}, {"speed", 1}});
        states.push_back(
            {{"name", "Die" + n}, {"clip", "animations/enemy_die" + n + ".clip.json"}, {"speed", 1}});
        states.push_back(
            {{"name", "Victory" + n}, {"clip", "animations/enemy_victory" + n + ".clip.json"}, {"speed", 1}});
        // canTransitionToSelf lets a new Punch trigger restart the same variant while it is still
        // playing.
        transitions.push_back(
            {{"from", "Any"},
             {"to", "Punch" + n},
             {"duration", 0.08},
             {"canTransitionToSelf", true},
             {"conditions",
              {Condition("Punch", "trigger"), Equals("PunchAnim", i), Condition("Die", "false")}}});
        // A punch thrown mid-chase goes back to the chase.
        transitions.push_back({{"from", "Punch" + n},
                               {"to", "Run"},
                               {"duration", 0.15},
                               {"exitTime", 0.95},
                               {"conditions", json::array()}});
        // Die is a bool that stays set, unlike the triggers, and that is what lets the other moves
        // test it for "false" for as long as the enemy is down.
        transitions.push_back({{"from", "Any"},
                               {"to", "Die" + n},
                               {"duration", 0.1},
                               {"conditions", {Condition("Die", "true"), Equals("DeathAnim", i)}}});
        // Handed out again by its pool: stand up at once.
        transitions.push_back({{"from", "Die" + n},
                               {"to", "Idle"},
                               {"duration", 0},
                               {"conditions", {Condition("Die", "false")}}});
        transitions.push_back(
            {{"from", "Any"},
             {"to", "Victory" + n},
             {"duration", 0.2},
             {"conditions",
              {Condition("Victory", "trigger"), Equals("VictoryAnim", i), Condition("Die", "false")}}});
    }
    // Each parameter named in a condition above has to be declared here. The three selectors are
    // floats, though Equals compares them with whole numbers.
    return {{"name", "Enemy"},
            {"parameters",
             {{{"name", "Run"}, {"type", "trigger"}},
              {{"name", "Idle"}, {"type", "trigger"}},
              {{"name", "Punch"}, {"type", "trigger"}},
              {{"name", "PunchAnim"}, {"type", "float"}, {"default", 0}},
              {{"name", "Die"}, {"type", "bool"}, {"default", false}},
              {{"name", "DeathAnim"}, {"type", "float"}, {"default", 0}},
              {{"name", "Victory"}, {"type", "trigger"}},
              {{"name", "VictoryAnim"}, {"type", "float"}, {"default", 0}}}},
            {"defaultState", "Idle"},
            {"states", states},
            {"transitions", transitions}};
}
} // namespace

// The base path in the glider set must equal the path of the first entry returned, and its
// override keys must equal the clip paths Blend builds for that set. Standing and running both map
// to the glide clip, so speed makes no visible difference while gliding.
std::vector<std::pair<std::string, json>> AnimationSets::All() {
    json glider = {{"name", "HeroGlider"},
                   {"base", "animations/hero_locomotion.set.json"},
                   {"overrides",
                    {{"animations/hero_idle.clip.json", "animations/hero_glide.clip.json"},
                     {"animations/hero_run.clip.json", "animations/hero_glide.clip.json"}}}};
    return {{"animations/hero_locomotion.set.json", Locomotion("HeroLocomotion", "hero_idle", "hero_run")},
            {"animations/hero_fly.set.json", Locomotion("HeroFly", "hero_hover", "hero_fly")},
            {"animations/hero_glider.set.json", glider},
            {"animations/enemy.set.json", Enemy()}};
}

} // namespace CharacterBaker
