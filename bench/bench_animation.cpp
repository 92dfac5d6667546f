// One animation phase of a horde: enemies on the humanoid rig running, punching and
// dying in a mix, spread over a disc around the player so that most are far and
// write their pose at the lower rate. Each frame a few enemies are told to punch, die
// or get up, as their AI would.
#include "BenchWorkers.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimationSetReader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// The animation focus is at the centre of the disc, so no enemy is placed farther from it than
// this.
constexpr float HordeRadius = 50;

// The parent is given by name, null for the root, and the position is relative to that parent.
struct RigBone {
    const char* name;
    const char* parent;
    glm::vec3 position;
};
// Parents must stand before their children, because Horde looks for a parent only among the bones
// already created and otherwise hangs the bone on the model. The order also decides what a partial
// clip moves: the first 8 bones end at the left hand, the first 12 at the left upper leg.
constexpr RigBone Rig[] = {{"Hips", nullptr, {0, 0.95f, 0}},
                           {"Spine", "Hips", {0, 0.15f, 0}},
                           {"Chest", "Spine", {0, 0.2f, 0}},
                           {"Neck", "Chest", {0, 0.25f, 0}},
                           {"Head", "Neck", {0, 0.1f, 0}},
                           {"LeftUpperArm", "Chest", {-0.2f, 0.2f, 0}},
                           {"LeftLowerArm", "LeftUpperArm", {0, -0.3f, 0}},
                           {"LeftHand", "LeftLowerArm", {0, -0.3f, 0}},
                           {"RightUpperArm", "Chest", {0.2f, 0.2f, 0}},
                           {"RightLowerArm", "RightUpperArm", {0, -0.3f, 0}},
                           {"RightHand", "RightLowerArm", {0, -0.3f, 0}},
                           {"LeftUpperLeg", "Hips", {-0.1f, -0.05f, 0}},
                           {"LeftLowerLeg", "LeftUpperLeg", {0, -0.45f, 0}},
                           {"LeftFoot", "LeftLowerLeg", {0, -0.45f, 0}},
                           {"RightUpperLeg", "Hips", {0.1f, -0.05f, 0}},
                           {"RightLowerLeg", "RightUpperLeg", {0, -0.45f, 0}},
                           {"RightFoot", "RightLowerLeg", {0, -0.45f, 0}}};
constexpr int RigBones = sizeof(Rig) / sizeof(Rig[0]);

// A clip moving the first `bones` bones of the rig with five keys each, every bone
// swinging by its own amount, and the hips bobbing.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, bool loop, int bones,
                                        float swing) {
    std::vector<AnimationClip::Track> tracks;
    // The table is indexed without a check, so the caller must not ask for more than RigBones.
    for (int b = 0; b < bones; ++b) {
        AnimationClip::Track t;
        t.bone = Rig[b].name;
        for (int k = 0; k < 5; ++k) {
            float time = length * static_cast<float>(k) / 4;
            // 1.5708 is a quarter turn, so the five keys cover one whole swing: the hips go
            // through 0, 1, 0, -1, 0. The last key equals the first, which lets a looping clip
            // wrap without a jump. Adding b shifts the phase from bone to bone.
            float phase = std::sin(static_cast<float>(k) * 1.5708f + static_cast<float>(b));
            t.rotation.push_back({time, Rotation::Euler(swing * phase, 0.3f * swing * phase, 0)});
        }
        // Only the hips get position keys: heights 0.95, 0.98 and 0.95 at the start, middle and
        // end, based on their rest height in the rig table.
        if (b == 0) {
            for (int k = 0; k < 3; ++k) {
                t.position.push_back({length * static_cast<float>(k) / 2, {0, 0.95f + 0.03f * (k % 2), 0}});
            }
        }
        tracks.push_back(std::move(t));
    }
    return std::make_shared<AnimationClip>(name, length, loop, std::move(tracks),
                                           std::vector<AnimationClip::ClipEvent>{{length / 2, "Step"}});
}

std::shared_ptr<AnimationSet> MakeEnemySet() {
    // Stores each clip under the path that the JSON below uses for it, so the clips have to be put
    // before the set is read.
    auto put = [](const std::string& path, std::shared_ptr<AnimationClip> clip) {
        AssetLibrary::Put(typeid(AnimationClip), path, std::move(clip));
    };
    put("bench/idle.clip.json", MakeClip("Idle", 1.2f, true, 8, 5));
    put("bench/run.clip.json", MakeClip("Run", 0.8f, true, RigBones, 35));
    // Speed blends the two clips: 0 is all idle, 1 is all run, and 0.5 lies halfway between.
    std::string states = R"({ "name": "Locomotion", "blend": { "parameter": "Speed", "clips": [
        { "clip": "bench/idle.clip.json", "threshold": 0 }, { "clip": "bench/run.clip.json", "threshold": 1 } ] } })";
    std::string transitions;
    // Three variants of each action, picked by PunchAnim or DeathAnim equal to 0, 1 or 2. The
    // swing grows with the variant: 50, 60, 70 for punches and 60, 70, 80 for deaths.
    for (int v = 0; v < 3; ++v) {
        std::string n = std::to_string(v);
        put("bench/punch" + n + ".clip.json", MakeClip("Punch" + n, 0.6f, false, 12, 50 + 10.0f * v));
        put("bench/die" + n + ".clip.json", MakeClip("Die" + n, 1.2f, false, RigBones, 60 + 10.0f * v));
        states += R"(, { "name": "Punch)" + n + R"(", "clip": "bench/punch)" + n + R"(.clip.json" })";
        states += R"(, { "name": "Die)" + n + R"(", "clip": "bench/die)" + n + R"(.clip.json" })";
        // The states text already holds Locomotion, so its additions can begin with a comma; this
        // text starts empty, so the first variant must not. Punching requires Dead to be false,
        // which keeps a trigger from pulling a dead enemy out of its death. A punch ends by its
        // exit time alone, while a death lasts until Dead is cleared.
        transitions += std::string(v ? "," : "") + R"(
          { "from": "Any", "to": "Die)" +
                       n + R"(", "duration": 0.1, "conditions": [
              { "parameter": "Dead", "op": "true" }, { "parameter": "DeathAnim", "op": "equals", "value": )" +
                       n + R"( } ] },
          { "from": "Any", "to": "Punch)" +
                       n + R"(", "duration": 0.1, "conditions": [
              { "parameter": "Punch", "op": "trigger" }, { "parameter": "PunchAnim", "op": "equals", "value": )" +
                       n + R"( },
              { "parameter": "Dead", "op": "false" } ] },
          { "from": "Punch)" +
                       n + R"(", "to": "Locomotion", "duration": 0.15, "exitTime": 0.9, "conditions": [] },
          { "from": "Die)" +
                       n + R"(", "to": "Locomotion", "duration": 0.2, "conditions": [
              { "parameter": "Dead", "op": "false" } ] })";
    }
    std::string json =
        R"({ "name": "Enemy", "parameters": [ { "name": "Speed", "type": "float", "default": 1 },
        { "name": "Punch", "type": "trigger" }, { "name": "PunchAnim", "type": "int" },
        { "name": "Dead", "type": "bool" }, { "name": "DeathAnim", "type": "int" } ],
        "defaultState": "Locomotion", "states": [ )" +
        states + R"( ], "transitions": [ )" + transitions + " ] }";
    ContentReport report("bench enemy set");
    auto set = AnimationSetReader::Read(nlohmann::json::parse(json), report);
    // A set that loaded with errors would be measured doing different work, so any reported
    // problem ends the run.
    if (!set || !report.Ok()) {
        throw std::runtime_error("the benchmark's enemy set does not load");
    }
    return set;
}

// The scene for one measurement: the constructor builds it and runs it in, Frame advances it, the
// destructor takes it down. The host is created by its member initialiser, before the constructor
// body creates any object. The animator pointers do not own anything and are good until the host
// is cleared.
struct Horde {
    std::unique_ptr<SceneHost> host = std::make_unique<SceneHost>();
    std::vector<Animator*> animators;
    // Carries on from frame to frame, so Drive works its way round the horde; it is reduced by a
    // modulo at each use.
    size_t cursor = 0;

    explicit Horde(int count) {
        Log::SetConsoleLevel(LogLevel::Error);
        Time::Reset();
        // One set is shared by all the animators.
        auto set = MakeEnemySet();
        AnimationSystem::Get().SetFocus({0, 0, 0});
        // A golden-angle spiral fills the disc evenly, so each size has the same share of far enemies.
        for (int i = 0; i < count; ++i) {
            // The square root makes the area, not the radius, grow evenly with i: of 2000 enemies,
            // number 500 stands at about 25, so a quarter of them fill the inner half of the
            // radius.
            float r = HordeRadius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
            float a = 2.39996f * static_cast<float>(i);
            SceneObject* enemy = SceneObject::Create("Enemy");
            enemy->GetTransform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
            SceneObject* model = SceneObject::Create("Model", enemy->GetTransform());
            std::vector<Transform*> bones;
            for (const RigBone& b : Rig) {
                Transform* parent = model->GetTransform();
                // Each pass appends one bone, so bones[j] is the transform made for Rig[j]. The
                // hips have no parent name, match nothing and stay directly under the model.
                for (int j = 0; j < static_cast<int>(bones.size()); ++j) {
                    if (b.parent != nullptr && std::string(Rig[j].name) == b.parent) {
                        parent = bones[static_cast<size_t>(j)];
                    }
                }
                Transform* t = SceneObject::Create(b.name, parent)->GetTransform();
                t->SetLocalPosition(b.position);
                bones.push_back(t);
            }
            auto* animator = model->AddComponent<Animator>();
            animator->SetAnimationSet(set);
            // Speeds run 0, 0.25, 0.5, 0.75, 1 in turn, from pure idle to pure run.
            animator->SetFloat("Speed", static_cast<float>(i % 5) / 4);
            animators.push_back(animator);
        }
        // Into the mix: a tenth dead, a tenth mid-punch, before measuring.
        for (size_t i = 0; i < animators.size(); i += 10) {
            // The variant is set along with Dead, before any frame runs, because the transition
            // tests both. Indexes 0, 10 and 20 give variants 0, 1 and 2.
            animators[i]->SetInteger("DeathAnim", static_cast<int>(i % 3));
            animators[i]->SetBool("Dead", true);
            // Punchers stand five places after the dead, so no enemy is made both here. The check
            // covers a last group of fewer than six: with 13 animators, i = 10 would reach for 15.
            if (i + 5 < animators.size()) {
                animators[i + 5]->SetInteger("PunchAnim", static_cast<int>(i % 3));
                animators[i + 5]->SetTrigger("Punch");
            }
        }
        // Two seconds at the fixed step, longer than the longest clip of 1.2, so the first deaths
        // have played out before measuring. These frames already include Drive.
        for (int f = 0; f < 120; ++f) {
            Frame();
        }
    }
    ~Horde() {
        // The objects go while their host still exists, then the host, then the cached clips; the
        // next horde puts its own under the same paths.
        host->Clear();
        host.reset();
        AssetLibrary::ClearCache();
    }

    // What the enemies' AI asks of their animators in a frame: 1 % of them punch, and
    // 0.2 % die or get up again.
    void Drive() {
        // The horde must hold at least one enemy, since n is the divisor below.
        size_t n = animators.size();
        // The added 1 keeps something happening in a small horde. For 2000 enemies this gives 21
        // punches and 5 changes of Dead a frame, for 5000 it gives 51 and 11.
        for (size_t k = 0; k < n / 100 + 1; ++k) {
            Animator* a = animators[cursor++ % n];
            // The cursor has already moved on here, so the very first enemy gets variant 1.
            a->SetInteger("PunchAnim", static_cast<int>(cursor % 3));
            a->SetTrigger("Punch");
        }
        for (size_t k = 0; k < n / 500 + 1; ++k) {
            // Successive picks lie seven places apart: in the first frame of 2000 the cursor
            // stands at 21 after the punches, so enemies 147, 154 and so on are chosen.
            Animator* a = animators[(cursor * 7) % n];
            // Also set when the enemy is about to get up, where it has no effect, as the death
            // transition needs Dead to be true.
            a->SetInteger("DeathAnim", static_cast<int>(cursor % 3));
            a->SetBool("Dead", !a->GetBool("Dead"));
            ++cursor;
        }
    }
    void Frame() {
        Drive();
        // The step is fixed however long the frame really took, so a slower machine animates the
        // same moments. Drive comes first so that its requests are in place when the animators
        // update.
        host->Frame(1.0 / 60);
    }
};

void BM_AnimateHorde(benchmark::State& state) {
    Horde horde(static_cast<int>(state.range(0)));
    double bones = 0;
    for (auto _ : state) {
        horde.Frame();
        bones += static_cast<double>(AnimationSystem::Get().BonesWritten());
    }
    state.counters["bones/s"] = benchmark::Counter(bones, benchmark::Counter::kIsRate);
    state.counters["bones/frame"] = benchmark::Counter(bones, benchmark::Counter::kAvgIterations);
    state.counters["animators"] = static_cast<double>(AnimationSystem::Get().ActiveCount());
    // Those lying still at the end, whose pose the phase no longer looks at.
    state.counters["held"] = static_cast<double>(std::count_if(horde.animators.begin(), horde.animators.end(),
                                                               [](Animator* a) { return a->PoseHeld(); }));
    // Of those, the ones whose state machine no longer runs either.
    state.counters["asleep"] = static_cast<double>(AnimationSystem::Get().SleepingCount());
}
// A fixed run of frames: the mix drifts as it plays (more of the horde lies dead), so a
// count the timer chose would weigh a faster build with a lighter horde.
#ifdef NDEBUG
constexpr int MeasuredFrames = 1000;
#else
constexpr int MeasuredFrames = 3; // the sanitized test build only shows that it runs
#endif
BENCHMARK(BM_AnimateHorde)->Arg(2000)->Arg(5000)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return BenchWorkers::Main(argc, argv, true);
}
