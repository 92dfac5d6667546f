#pragma once

#include "platform/animation/HeldClocks.h"
#include "platform/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class Animator;
struct AnimatorFrameData;
class SceneHost;

// Runs the enabled animators of the current scene host in the frame's animation phase.
// It is made on first use for the host and goes away with it.
//
// Cost rules for a horde (the same bands as the navigation crowd's, so an enemy that
// moves at a lower rate is also posed at it):
// - An animator further than `distance` from the focus (the point the player looks at,
//   set by the game) writes its pose only every `interval`-th frame, and one beyond
//   `hiddenDistance`, out of the player's sight, every `hiddenInterval`-th; the far ones
//   take turns in blocks of animators made one after another, so every frame costs
//   about the same. Its time, state machine and events go on as if it ran every frame
//   (it may doze in between; see below).
// - An animator marked cullOffscreen that the visibility test says no camera sees does
//   not write its pose at all until it is seen again; its time still runs.
// - An animator holding the end of a once-only clip whose state machine waits on a
//   parameter alone (a dead enemy) is not looked at again until something wakes it: a
//   parameter or set given, IK asked for, its time read. Its time is then brought up to
//   date step by step, as if it had run every frame.
// - Likewise a far animator between its turns dozes, as long as its state machine can
//   only move its time until then (no event, exit time or fade on the way): it takes the
//   steps it missed on its turn, or earlier when its time would reach what it must not
//   miss. Its events and transitions fall on the frames they always did.
class AnimationSystem {
public:
    struct FarRate {
        float distance = 16;
        // A far pose is at most a fifteenth of a second old.
        int interval = 4;
        float hiddenDistance = 24;
        int hiddenInterval = 8;
    };
    static constexpr int MaxFarInterval = 60;
    // Radius around an animator's object that counts as the character for visibility.
    static constexpr float VisibilityRadius = 2.5f;

    // Animators a range of the poses sampled side by side holds: a few dozen microseconds
    // of work, well above what handing out a range costs.
    static constexpr size_t SampleGrain = 64;

    // Whether a sphere (centre, radius) in the world is seen by any camera.
    using VisibilityTest = std::function<bool(const glm::vec3& centre, float radius)>;

    // The system of the running scene host, made when first asked for. Throws when no host runs.
    static AnimationSystem& Get();
    // The system of the running host, or null when none was made.
    static AnimationSystem* Existing();

    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void SetFocus(const glm::vec3& focus) { _focus = focus; }
    void ClearFocus() { _focus.reset(); }
    // Intervals are clamped to 1 (every frame) .. MaxFarInterval.
    void SetFarRate(const FarRate& rate);
    const FarRate& GetFarRate() const { return _rate; }
    // Without a test every animator counts as seen.
    void SetVisibilityTest(VisibilityTest test) { _visible = std::move(test); }

    // The animation phase: every active animator, with the scaled or unscaled frame time.
    void Tick(float deltaTime, float unscaledDeltaTime);

    size_t ActiveCount() const;
    // Of those, the ones asleep on a held pose.
    size_t SleepingCount() const;
    // Bones written in the last tick, over all animators.
    size_t BonesWritten() const { return _bonesWritten; }
    // Poses of the last tick sampled side by side ahead of their writes (0 when each was
    // sampled as it was written).
    size_t PosesSampledAhead() const { return _sampledAhead; }

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    friend class Animator;
    explicit AnimationSystem(SceneHost* host);
    // For an animator asleep on a held pose: its time brought up to date, and with Wake
    // also its place in the state machines' loop from the next turn on (this frame's, if
    // the loop has yet to reach it).
    void CatchUp(AnimatorFrameData& animator) const;
    void Wake(AnimatorFrameData& animator);
    // Runs what the state machines' loop put off (see Pending) before a clip event's
    // listener runs, so the listener finds everything as if nothing had been put off.
    static void BeforeListeners();
    // Every sleeper up to date, and the steps kept let go.
    void CatchUpAll();
    void WakeAll();
    // Whether this frame's step of the animator at `index` is still to be taken by the
    // state machines' loop.
    bool LatestStepDue(size_t index) const { return index != NoIndex && index >= _stateMachineAt; }
    static constexpr size_t NoIndex = static_cast<size_t>(-1);
    static constexpr int NearBand = 0;
    static constexpr int FarBand = 1;
    static constexpr int HiddenBand = 2;
    // The system's bookkeeping of one animator, beside its entry: what the turns read,
    // without the animator's frame data.
    struct Turn {
        // The model the pose is written below, for the distance bands.
        const Transform* model = nullptr;
        // A dozing animator's time may run this much further (normalised) at `rate` a
        // second before it must run again: it is charged each frame's step, with room to
        // spare for rounding.
        double room = 0;
        float rate = 0;
        unsigned rateSlot = 0;
        uint8_t band = NearBand;
        // Where the animator's block of turns stands in each slower band's cycle: its
        // turn comes when that matches the frame's.
        uint8_t farPhase = 0;
        uint8_t hiddenPhase = 0;
        // The loop skips a sleeper without reading its frame data: one held for good,
        // or one dozing until its next turn (or until its room runs out).
        bool asleep = false;
        bool dozing = false;
        bool unscaledTime = false;
    };
    // A far animator between its turns, whose state machine can only move its time until
    // then, is not advanced either: it dozes, taking the steps it missed on its turn.
    void Doze(size_t index, AnimatorFrameData& animator);
    // Whether a dozing animator must run this frame: its turn, or its room spent.
    bool DozeEnds(Turn& turn, float deltaTime, float unscaledDeltaTime) const;
    // What an animator's state machine leaves for later in the frame, in the loop's order:
    // the pose a fade starts from (its bones), and the turn's look at where it stands (its
    // model). Put off and fetched ahead, a horde's scattered reads overlap instead of
    // each waiting for memory in turn.
    struct Pending {
        uint32_t index = 0;
        bool snapshot = false;
        // Whether the pose is due, or its position decides it (`look`), with or without
        // the visibility test (`cull`).
        bool pose = false;
        bool look = false;
        bool cull = false;
    };
    void PlaceInTurns(Turn& turn) const;
    bool TurnOf(const Turn& turn, int band) const;
    // What the animator's turn asks for this frame, once its state machine ran; false when
    // nothing (then it may sleep).
    bool Schedule(size_t index, AnimatorFrameData& animator);
    // The turn's look: where the model stands sets the band, and whether it is posed.
    bool Looked(const Pending& p);
    void RunPending();
    // An IK hook made or destroyed anywhere since the last tick may sit beside a held pose.
    void WakeForNewHooks();
    // With threads to share it, the poses due are sampled side by side before they are
    // written in order; alone, each is sampled as it is written.
    void SamplePoses();
    std::span<const Transform::LocalPose> SampledPose(size_t posing) const;
    void Compact();

    SceneHost* _host = nullptr;
    int _hookId = 0;
    // How far ahead of the one being written each part of a pose write is fetched: the
    // animator, then its bone table, then the bones, each enough to cover a memory round
    // trip after the one it is found through.
    static constexpr size_t AnimatorAhead = 16;
    static constexpr size_t TableAhead = 12;
    static constexpr size_t PrefetchAhead = 8;
    // Of the work put off, how far ahead each read is fetched: a look's model, then its
    // parent (found through the model); a fade's animator, then its bone table, then the
    // bones.
    static constexpr size_t ModelAhead = 12;
    static constexpr size_t ParentAhead = 6;
    // Animators made one after another take their turns together: their bones lie close
    // in memory, so a frame's far poses are read in runs rather than scattered.
    static constexpr unsigned TurnBlock = 64;

    // Each animator's frame data, not the animator: the state machines run on the pool's
    // dense blocks, in the order the animators were made.
    std::vector<AnimatorFrameData*> _animators; // null where removed during a tick
    std::vector<Turn> _turns;                   // per entry of _animators
    std::vector<Pending> _pending;
    HeldClocks _clocks;
    // The entry whose state machine this frame's loop runs (NoIndex outside that loop).
    size_t _stateMachineAt = NoIndex;
    // This tick's animators due a pose, with the animator itself: a write fetches it ahead
    // without waiting for its frame data first.
    struct Posing {
        size_t index = 0;
        Animator* owner = nullptr;
    };
    std::vector<Posing> _posing;
    // Per entry of _posing: where its sampled pose starts in _sampled (one more entry
    // closes the last), and whether it was sampled; empty when the poses were not sampled
    // ahead.
    std::vector<size_t> _sampleAt;
    std::vector<uint8_t> _wasSampled;
    std::vector<Transform::LocalPose> _sampled;
    bool _ticking = false;
    bool _holes = false;
    unsigned _nextRateSlot = 0;
    unsigned long _frame = 0;
    // The phase of this frame in the far and hidden bands' cycles: worked out once a frame,
    // so an animator's turn is a comparison rather than a division.
    uint8_t _farPhase = 0;
    uint8_t _hiddenPhase = 0;
    size_t _bonesWritten = 0;
    size_t _sampledAhead = 0;
    uint64_t _hooksSeen = 0;
    std::optional<glm::vec3> _focus;
    FarRate _rate;
    VisibilityTest _visible;

    static inline AnimationSystem* _instance = nullptr;
};

} // namespace Platform
