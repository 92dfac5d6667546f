#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPool.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

class Object;
class SceneHost;

// Runs every tween of the current scene host. It is made on first use for the host
// and advances the tweens in the host's tween phase (after the late updates), each
// with the scaled or unscaled frame time; it goes away with the host.
//
// Timing rules:
// - A tween never advances in the call that creates it. It first advances in the
//   next tween phase: the same frame when made in Update or LateUpdate, the next one
//   when made from a tween callback or outside a frame.
// - A zero-length tween jumps to its end value and completes in that first advance
//   (also while the time scale is 0). It ignores loops.
// - A delay runs once, before the first repetition, in the tween's own time: a scaled
//   delay stands still while the time scale is 0.
// - Later tweens are advanced after earlier ones, so the newest of two tweens of one
//   property wins.
class TweenManager {
public:
    // The manager of the running scene host, made when first asked for. Throws when
    // no host is running.
    static TweenManager& Get();
    // The manager of the running host, or null when none was made.
    static TweenManager* Existing();

    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween that is not manual by one frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Advances the tweens whose update type is Manual.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // Tweens alive outside sequences (a sequence counts once).
    size_t ActiveCount() const;
    // Kills every tween, or every tween bound to `target`; returns how many.
    int KillAll(bool complete = false);
    int Kill(const Object* target, bool complete = false);
    // Makes room for `count` tweens so that creating them allocates no slots.
    void Reserve(size_t count);

    template <class D, class... A> Tween Create(float duration, A&&... args) {
        uint32_t index = NewSlot(duration);
        TweenPool::Emplace<D>(_pool.Hot(index), std::forward<A>(args)...);
        return Tween(index, _pool.Hot(index).generation);
    }
    Sequence CreateSequence();

private:
    friend class Tween;
    friend class Sequence;
    friend class SequencePlayer;

    TweenManager(SceneHost* host);

    struct Entry {
        uint32_t index;
        uint32_t generation;
    };

    // Keeps slots of ended tweens alive until no manager code is on the stack, so a
    // callback that kills its own tween never pulls the slot from under the caller.
    class Scope {
    public:
        explicit Scope(TweenManager& m) : _m(m) { ++_m._depth; }
        ~Scope() {
            if (--_m._depth == 0) {
                _m.Flush();
            }
        }

    private:
        TweenManager& _m;
    };

    uint32_t NewSlot(float duration);
    TweenSlot* Live(uint32_t index, uint32_t generation);
    TweenSlot* Live(const Tween& t) { return Live(t._index, t._generation); }
    bool Alive(uint32_t index, uint32_t generation) { return Live(index, generation) != nullptr; }
    uint32_t RootOf(uint32_t index);
    bool TargetLost(const TweenSlot& s) const;

    void Run(float deltaTime, float unscaledDeltaTime, bool manual);
    void Advance(uint32_t index, float dt);
    void Capture(uint32_t index);
    void Render(uint32_t index, int loop, float time);
    float Progress(const TweenSlot& s, int loop, float time) const;
    float Eased(uint32_t index, float progress);
    // Jumps to the end, runs the update and completion callbacks, then ends the tween.
    void Finish(uint32_t index);
    void KillSlot(uint32_t index, bool runCallback);
    void RunCallback(uint32_t index, TweenCallback TweenColdSlot::*which);
    void Flush();
    void Tick();

    TweenPool _pool;
    std::vector<Entry> _active; // creation order
    std::vector<uint32_t> _dead;
    size_t _staleEntries = 0;
    int _depth = 0;
    bool _flushing = false;
    SceneHost* _host = nullptr;
    int _hookId = 0;

    static inline TweenManager* _instance = nullptr;
};

} // namespace Platform
