/*
 * Keeps running tweens in a creation-ordered list of slot index and generation pairs and moves
 * them in the host's tween phase or on a manual update. Run picks the entries that are due,
 * Advance turns frame time into a repetition and a time within it, Render writes that through the
 * driver or the sequence player, and Finish and KillSlot end the tween. Ending only marks a slot
 * dead; Flush releases it when the outermost Scope closes. Callbacks may create or kill tweens, so
 * index and generation are checked again after them.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/tween/SequencePlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace Platform {

TweenManager& TweenManager::Get() {
    SceneHost& host = SceneHost::Get();
    if (_instance != nullptr && _instance->_host == &host) {
        return *_instance;
    }
    if (_instance != nullptr) {
        _instance->_host = nullptr; // bound to a host that no longer runs
        delete _instance;
    }
    _instance = new TweenManager(&host);
    return *_instance;
}

TweenManager* TweenManager::Existing() {
    SceneHost* host = SceneHost::Current();
    return (_instance != nullptr && host != nullptr && _instance->_host == host) ? _instance : nullptr;
}

TweenManager::TweenManager(SceneHost* host) : _host(host) {
    _active.reserve(TweenPool::ChunkSize);
    _dead.reserve(TweenPool::ChunkSize);
    // A lambda holding only `this` is stored inline by std::function, so the host can
    // copy it every frame without allocating.
    _hookId = host->AddPhaseHook(FramePhase::Tweens, [this] { Tick(); });
    // The manager belongs to its host and goes when the host shuts down.
    host->OnShutdown.Subscribe([host] {
        // Looks the manager up again instead of capturing `this`, because Get may have replaced or
        // deleted it before this host shuts down.
        TweenManager* m = TweenManager::_instance;
        if (m != nullptr && m->_host == host) {
            delete m;
        }
    });
}

TweenManager::~TweenManager() {
    if (_host != nullptr && SceneHost::Current() == _host) {
        _host->RemovePhaseHook(_hookId);
    }
    if (_instance == this) {
        _instance = nullptr;
    }
}

void TweenManager::Tick() {
    Run(Time::DeltaTime(), Time::UnscaledDeltaTime(), false);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Run(deltaTime, unscaledDeltaTime, false);
}

void TweenManager::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    Run(deltaTime, unscaledDeltaTime, true);
}

void TweenManager::Run(float deltaTime, float unscaledDeltaTime, bool manual) {
    Scope scope(*this);
    // Tweens made during this pass sit beyond `count` and wait for the next one.
    size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        // Copied, not referenced: a callback inside Advance can create a tween, and the push to
        // _active may move its storage. Erasing waits for Flush, so k stays a valid position
        // throughout the pass.
        Entry e = _active[k];
        TweenSlot& s = _pool.Hot(e.index);
        if (s.generation != e.generation || s.state != TweenState::Active || s.nested) {
            continue;
        }
        if (s.paused || (s.updateType == UpdateType::Manual) != manual) {
            // A held tween whose target is gone would otherwise keep its slot until the host ends.
            if (TargetLost(s)) {
                KillSlot(e.index, false);
            }
            continue;
        }
        Advance(e.index, s.unscaled ? unscaledDeltaTime : deltaTime);
    }
}

uint32_t TweenManager::NewSlot(float duration) {
    // The negated comparison also catches NaN, which fails every ordered comparison; isfinite
    // catches infinity.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Log::Warning("A tween was given a duration of " + std::to_string(duration) +
                     "; it plays as zero-length.");
        duration = 0;
    }
    uint32_t index = _pool.Allocate();
    TweenSlot& s = _pool.Hot(index);
    s.duration = duration;
    _active.push_back({index, s.generation});
    return index;
}

Sequence TweenManager::CreateSequence() {
    uint32_t index = NewSlot(0);
    TweenSlot& s = _pool.Hot(index);
    s.isSequence = true;
    s.ease = Ease::Linear;
    return Sequence(index, s.generation);
}

// Contains comes first because a handle may carry an index the pool does not hold. A slot marked
// dead gives null even before Flush releases it.
TweenSlot* TweenManager::Live(uint32_t index, uint32_t generation) {
    if (!_pool.Contains(index)) {
        return nullptr;
    }
    TweenSlot& s = _pool.Hot(index);
    return (s.generation == generation && s.state == TweenState::Active) ? &s : nullptr;
}

uint32_t TweenManager::RootOf(uint32_t index) {
    while (_pool.Hot(index).parent != TweenSlot::NoParent) {
        index = _pool.Hot(index).parent;
    }
    return index;
}

bool TweenManager::TargetLost(const TweenSlot& s) const {
    return s.hasTarget && !Object::IsAlive(s.target);
}

void TweenManager::Capture(uint32_t index) {
    TweenSlot& s = _pool.Hot(index);
    s.captured = true;
    if (s.driver != nullptr) {
        s.driver->Capture();
    }
}

// A zero duration counts as fully played, which also avoids dividing by zero. Odd yoyo repetitions
// mirror the progress before easing: a quarter into repetition 1 gives 0.75, so the way back
// retraces the eased curve of the way out.
float TweenManager::Progress(const TweenSlot& s, int loop, float time) const {
    float u = s.duration > 0 ? std::clamp(time / s.duration, 0.0f, 1.0f) : 1.0f;
    bool backwards = s.loopType == LoopType::Yoyo && (loop & 1) != 0;
    return backwards ? 1.0f - u : u;
}

float TweenManager::Eased(uint32_t index, float progress) {
    const TweenSlot& s = _pool.Hot(index);
    if (s.ease == Ease::Custom) {
        const auto& curve = _pool.Cold(index).customEase;
        // An empty custom curve plays as linear.
        return curve ? curve(progress) : progress;
    }
    return Easing::Evaluate(s.ease, progress, s.overshoot, s.period);
}

void TweenManager::Render(uint32_t index, int loop, float time) {
    TweenSlot& s = _pool.Hot(index);
    if (s.isSequence) {
        SequencePlayer::Render(*this, index, loop, time);
    } else if (s.driver != nullptr) {
        s.driver->Apply(Eased(index, Progress(s, loop, time)),
                        s.loopType == LoopType::Incremental ? loop : 0);
    }
    s.loop = loop;
    s.time = time;
    s.rendered = true;
}

void TweenManager::Advance(uint32_t index, float dt) {
    TweenSlot& s = _pool.Hot(index);
    uint32_t generation = s.generation;
    if (TargetLost(s)) {
        KillSlot(index, false);
        return;
    }
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) {
            return;
        }
        // Time beyond the delay goes to the first repetition: a delay of 0.5 with 0.45 waited and
        // a frame of 0.1 leaves about 0.05 to play.
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.captured) {
        Capture(index);
    }
    if (s.duration <= 0) {
        Finish(index);
        return;
    }
    // The first pass goes on even with dt 0, so a value is written as soon as the delay is over.
    if (!(dt > 0) && s.rendered) {
        return; // time stands still: nothing to write, nothing to report
    }
    int loop = s.loop;
    float time = s.time + std::max(0.0f, dt);
    if (time >= s.duration) {
        // A long frame can span several repetitions. With duration 0.5, time 0.4 and dt 0.75 the
        // sum is 1.15: two repetitions passed and 0.15 remains. From repetition 0 that finishes a
        // tween of two loops, while one of three goes on in repetition 2.
        float passed = std::floor(time / s.duration);
        if (!s.Infinite() && static_cast<float>(loop) + passed >= static_cast<float>(s.loops)) {
            Finish(index);
            return;
        }
        loop += static_cast<int>(passed);
        time = std::clamp(time - passed * s.duration, 0.0f, s.duration);
    }
    Render(index, loop, time);
    if (s.hasOnUpdate && Alive(index, generation)) {
        RunCallback(index, &TweenColdSlot::onUpdate);
    }
}

// Callers must hold a Scope. Otherwise the one in RunCallback would be the outermost, and its
// Flush could release the slot while this method still uses it.
void TweenManager::Finish(uint32_t index) {
    TweenSlot& s = _pool.Hot(index);
    uint32_t generation = s.generation;
    if (TargetLost(s)) {
        KillSlot(index, false);
        return;
    }
    if (!s.captured) {
        Capture(index);
    }
    s.delayElapsed = s.delay;
    int loop = 0;
    if (s.duration > 0) {
        if (s.Infinite()) {
            // Finish the repetition under way, or the next one if that one runs backwards.
            loop = (s.loopType == LoopType::Yoyo && (s.loop & 1) != 0) ? s.loop + 1 : s.loop;
        } else {
            loop = s.loops - 1;
        }
    }
    Render(index, loop, s.duration);
    if (s.hasOnUpdate && Alive(index, generation)) {
        RunCallback(index, &TweenColdSlot::onUpdate);
    }
    // The update callback may have killed this tween; completion is then not reported.
    if (!Alive(index, generation)) {
        return;
    }
    RunCallback(index, &TweenColdSlot::onComplete);
    if (Alive(index, generation)) {
        KillSlot(index, true);
    }
}

void TweenManager::KillSlot(uint32_t index, bool runCallback) {
    TweenSlot& s = _pool.Hot(index);
    if (s.state != TweenState::Active) {
        return;
    }
    // Marked dead before children and callbacks run, so a kill callback that kills the same tween
    // again returns at the check above. Children end without their kill callbacks.
    s.state = TweenState::Dead;
    _dead.push_back(index);
    if (!s.nested) {
        ++_staleEntries;
    }
    if (s.isSequence) {
        for (const SequenceChild& c : _pool.Cold(index).children) {
            if (Alive(c.index, c.generation)) {
                KillSlot(c.index, false);
            }
        }
    }
    if (runCallback) {
        RunCallback(index, &TweenColdSlot::onKill);
    }
}

void TweenManager::RunCallback(uint32_t index, TweenCallback TweenColdSlot::*which) {
    TweenCallback& callback = _pool.Cold(index).*which;
    if (!callback.Callable()) {
        return;
    }
    Scope scope(*this);
    try {
        callback.call();
    } catch (const std::exception& ex) {
        // The error stops here, so the pass goes on to the remaining tweens, and Finish still
        // kills a tween whose completion callback threw.
        Log::Error(std::string("A tween callback failed: ") + ex.what());
    }
}

void TweenManager::Flush() {
    // A destructor run by Release may open and close a Scope at depth 0, which would enter Flush
    // again. The outer call covers that case: its index loop also reaches entries added to _dead
    // meanwhile.
    if (_flushing) {
        return;
    }
    _flushing = true;
    // Releasing may run destructors of captured state, which may end more tweens.
    for (size_t k = 0; k < _dead.size(); ++k) {
        _pool.Release(_dead[k]);
    }
    _dead.clear();
    if (_staleEntries > 0) {
        auto stale = [this](const Entry& e) {
            const TweenSlot& s = _pool.Hot(e.index);
            return s.generation != e.generation || s.state != TweenState::Active || s.nested;
        };
        // remove_if keeps the order of the survivors, and with it the rule that later tweens are
        // advanced after earlier ones.
        _active.erase(std::remove_if(_active.begin(), _active.end(), stale), _active.end());
        _staleEntries = 0;
    }
    _flushing = false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const Entry& e : _active) {
        const TweenSlot& s = _pool.Hot(e.index);
        n += s.generation == e.generation && s.state == TweenState::Active && !s.nested && !TargetLost(s);
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    return Kill(nullptr, complete);
}

int TweenManager::Kill(const Object* target, bool complete) {
    Scope scope(*this);
    int killed = 0;
    size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        Entry e = _active[k];
        TweenSlot* s = Live(e.index, e.generation);
        if (s == nullptr || s->nested) {
            continue;
        }
        // A null target matches everything, which is how KillAll works. Tweens without a target
        // match only then.
        if (target != nullptr && !(s->hasTarget && s->target == target->Handle())) {
            continue;
        }
        ++killed;
        if (complete) {
            Finish(e.index);
        } else {
            KillSlot(e.index, true);
        }
    }
    return killed;
}

void TweenManager::Reserve(size_t count) {
    _pool.Reserve(count);
    _active.reserve(count);
    _dead.reserve(count);
}

} // namespace Platform
