#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorFrameData.h"
#include "platform/animation/IAnimatorIk.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/jobs/JobSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

namespace {
// A hint only: nothing is read through it, so a stale address costs nothing.
void PrefetchRange(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t offset = 0; offset < bytes; offset += 64) {
        __builtin_prefetch(p + offset);
    }
}
} // namespace

AnimationSystem& AnimationSystem::Get() {
    SceneHost& host = SceneHost::Get();
    if (_instance != nullptr && _instance->_host == &host) {
        return *_instance;
    }
    if (_instance != nullptr) {
        _instance->_host = nullptr; // bound to a host that no longer runs
        delete _instance;
    }
    _instance = new AnimationSystem(&host);
    return *_instance;
}

AnimationSystem* AnimationSystem::Existing() {
    SceneHost* host = SceneHost::Current();
    return (_instance != nullptr && host != nullptr && _instance->_host == host) ? _instance : nullptr;
}

AnimationSystem::AnimationSystem(SceneHost* host) : _host(host) {
    _hookId = host->AddPhaseHook(FramePhase::Animation,
                                 [this] { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    host->OnShutdown.Subscribe([host] {
        AnimationSystem* s = AnimationSystem::_instance;
        if (s != nullptr && s->_host == host) {
            delete s;
        }
    });
}

AnimationSystem::~AnimationSystem() {
    if (_host != nullptr && SceneHost::Current() == _host) {
        _host->RemovePhaseHook(_hookId);
    }
    WakeAll();
    for (AnimatorFrameData* a : _animators) {
        if (a != nullptr) {
            a->owner->_systemIndex = static_cast<size_t>(-1);
        }
    }
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AnimationSystem::SetFarRate(const FarRate& rate) {
    _rate = rate;
    _rate.interval = std::clamp(rate.interval, 1, MaxFarInterval);
    _rate.hiddenInterval = std::clamp(rate.hiddenInterval, 1, MaxFarInterval);
    // A doze lasts until the next turn at most, and the turns move.
    for (size_t i = 0; i < _turns.size(); ++i) {
        if (_turns[i].dozing && _animators[i] != nullptr) {
            Wake(*_animators[i]);
        }
        PlaceInTurns(_turns[i]);
    }
}

void AnimationSystem::PlaceInTurns(Turn& turn) const {
    unsigned block = turn.rateSlot / TurnBlock;
    turn.farPhase = static_cast<uint8_t>(block % static_cast<unsigned>(_rate.interval));
    turn.hiddenPhase = static_cast<uint8_t>(block % static_cast<unsigned>(_rate.hiddenInterval));
}

void AnimationSystem::Add(Animator* animator) {
    AnimatorFrameData& frame = *animator->_frame;
    if (animator->_systemIndex != static_cast<size_t>(-1)) {
        return;
    }
    animator->_systemIndex = _animators.size();
    Turn turn;
    turn.model = animator->GetTransform();
    turn.rateSlot = _nextRateSlot++;
    PlaceInTurns(turn);
    _animators.push_back(&frame);
    _turns.push_back(turn);
}

void AnimationSystem::Remove(Animator* animator) {
    AnimatorFrameData& frame = *animator->_frame;
    size_t i = animator->_systemIndex;
    if (i == static_cast<size_t>(-1) || i >= _animators.size() || _animators[i] != &frame) {
        return;
    }
    // Its time stands still from here, where it would have stopped had it run.
    Wake(frame);
    if (_ticking) {
        _animators[i] = nullptr; // the tick's loop still walks this list
        _holes = true;
    } else {
        _animators[i] = _animators.back();
        _turns[i] = _turns.back();
        _animators[i]->owner->_systemIndex = i;
        _animators.pop_back();
        _turns.pop_back();
    }
    animator->_systemIndex = static_cast<size_t>(-1);
}

void AnimationSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (AnimatorFrameData* a = _animators[i]) {
            a->owner->_systemIndex = kept;
            _turns[kept] = _turns[i];
            _animators[kept++] = a;
        }
    }
    _animators.resize(kept);
    _turns.resize(kept);
    _holes = false;
}

size_t AnimationSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](AnimatorFrameData* a) { return a; }));
}

size_t AnimationSystem::SleepingCount() const {
    return static_cast<size_t>(
        std::count_if(_turns.begin(), _turns.end(), [](const Turn& t) { return t.asleep; }));
}

bool AnimationSystem::TurnOf(const Turn& turn, int band) const {
    // A block's turn in a band of interval n comes when (frame + block) % n == 0.
    return band == HiddenBand ? turn.hiddenPhase == _hiddenPhase
                              : (band != FarBand || turn.farPhase == _farPhase);
}

bool AnimationSystem::Schedule(size_t index, AnimatorFrameData& animator) {
    Turn& turn = _turns[index];
    Pending p;
    p.index = static_cast<uint32_t>(index);
    p.snapshot = animator.controller.FadeStarting();
    if (animator.poseHeld) {
        // Its band is worked out afresh the moment it wakes, wherever it went meanwhile.
        turn.band = NearBand;
    } else {
        p.cull = animator.cullOffscreen && _visible;
        if (!_focus) {
            turn.band = NearBand;
            p.pose = !p.cull;
            p.look = p.cull;
        } else {
            // A far animator looks where it stands only on its turn: in between it writes
            // nothing, so it need not know, and the horde's transforms stay out of the cache.
            p.look = TurnOf(turn, turn.band);
        }
    }
    if (!p.snapshot && !p.pose && !p.look) {
        return false;
    }
    _pending.push_back(p);
    return true;
}

bool AnimationSystem::Looked(const Pending& p) {
    Turn& turn = _turns[p.index];
    glm::vec3 at = turn.model->Position();
    if (_focus) {
        glm::vec3 d = at - *_focus;
        float squared = glm::dot(d, d);
        turn.band = squared > _rate.hiddenDistance * _rate.hiddenDistance
                        ? HiddenBand
                        : (squared > _rate.distance * _rate.distance ? FarBand : NearBand);
        // One that moved out to a slower band waits for its turn there; the turns of a
        // slower band are also turns of the faster ones, so one moving in goes on at once.
        if (!TurnOf(turn, turn.band)) {
            return false;
        }
    }
    return !p.cull || _visible(at, VisibilityRadius);
}

void AnimationSystem::BeforeListeners() {
    if (_instance != nullptr && _instance->_stateMachineAt != NoIndex) {
        _instance->RunPending();
    }
}

void AnimationSystem::RunPending() {
    // Each read is fetched a few entries before the one that needs it, once what it is
    // found through has arrived.
    const size_t n = _pending.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + ModelAhead < n) {
            const Pending& ahead = _pending[k + ModelAhead];
            if (ahead.look) {
                PrefetchRange(_turns[ahead.index].model, sizeof(Transform));
            }
        }
        if (k + ParentAhead < n) {
            const Pending& ahead = _pending[k + ParentAhead];
            if (ahead.look) {
                // The parent is brought up to date first, through its own parent.
                if (const Transform* parent = _turns[ahead.index].model->Parent()) {
                    PrefetchRange(parent, sizeof(Transform));
                }
            }
        }
        if (k + AnimatorAhead < n && _pending[k + AnimatorAhead].snapshot) {
            if (const AnimatorFrameData* ahead = _animators[_pending[k + AnimatorAhead].index]) {
                PrefetchRange(ahead->owner, sizeof(Animator));
                PrefetchRange(_turns[_pending[k + AnimatorAhead].index].model, sizeof(Transform));
            }
        }
        if (k + TableAhead < n && _pending[k + TableAhead].snapshot) {
            if (const AnimatorFrameData* ahead = _animators[_pending[k + TableAhead].index]) {
                ahead->owner->_pose.PrefetchTable();
            }
        }
        if (k + PrefetchAhead < n && _pending[k + PrefetchAhead].snapshot) {
            if (const AnimatorFrameData* ahead = _animators[_pending[k + PrefetchAhead].index]) {
                ahead->owner->_pose.Prefetch();
            }
        }
        const Pending p = _pending[k];
        AnimatorFrameData* a = _animators[p.index];
        if (a == nullptr) {
            continue;
        }
        bool pose = false;
        SceneHost::Guard("Animator", a->owner, [&] {
            if (p.snapshot) {
                a->owner->StartFade();
            }
            pose = p.look ? Looked(p) : p.pose;
        });
        if (pose) {
            _posing.push_back({p.index, a->owner});
        }
    }
    _pending.clear();
}

void AnimationSystem::WakeForNewHooks() {
    uint64_t generation = IAnimatorIk::Generation();
    if (generation == _hooksSeen) {
        return;
    }
    _hooksSeen = generation;
    WakeAll();
    for (AnimatorFrameData* a : _animators) {
        if (a != nullptr) {
            a->poseHeld = false;
        }
    }
}

void AnimationSystem::Doze(size_t index, AnimatorFrameData& animator) {
    Turn& turn = _turns[index];
    if (turn.band == NearBand) {
        return; // every frame is its turn
    }
    if (!animator.controller.QuietRoom(MaxFarInterval, turn.room, turn.rate)) {
        return;
    }
    turn.unscaledTime = animator.unscaledTime;
    turn.dozing = true;
    turn.asleep = true;
    _clocks.Sleep(animator);
}

bool AnimationSystem::DozeEnds(Turn& turn, float deltaTime, float unscaledDeltaTime) const {
    if (!_focus || TurnOf(turn, turn.band)) {
        return true;
    }
    float dt = turn.unscaledTime ? unscaledDeltaTime : deltaTime;
    if (dt > 0) {
        // The step as the state machine takes it, each rounding at most a few parts in ten
        // million: charged a little more.
        turn.room -= static_cast<double>(dt) * static_cast<double>(turn.rate) * (1 + 1e-6);
    }
    return !(turn.room > 0);
}

void AnimationSystem::CatchUp(AnimatorFrameData& animator) const {
    if (animator.asleep) {
        _clocks.CatchUp(animator, LatestStepDue(animator.owner->_systemIndex));
    }
}

void AnimationSystem::Wake(AnimatorFrameData& animator) {
    if (!animator.asleep) {
        return;
    }
    CatchUp(animator);
    animator.asleep = false;
    size_t i = animator.owner->_systemIndex;
    if (i < _turns.size()) {
        _turns[i].asleep = false;
        _turns[i].dozing = false;
    }
}

void AnimationSystem::CatchUpAll() {
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (_turns[i].asleep && _animators[i] != nullptr) {
            CatchUp(*_animators[i]);
            _animators[i]->sleptAt = 0;
        }
    }
    _clocks.Clear();
}

void AnimationSystem::WakeAll() {
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (_turns[i].asleep && _animators[i] != nullptr) {
            Wake(*_animators[i]);
        }
    }
}

void AnimationSystem::SamplePoses() {
    _sampleAt.clear();
    _sampledAhead = 0;
    JobSystem* jobs = JobSystem::Current();
    if (jobs == nullptr || jobs->Workers() < 2 || _posing.size() <= SampleGrain) {
        return;
    }
    _sampleAt.resize(_posing.size() + 1);
    size_t bones = 0;
    for (size_t k = 0; k < _posing.size(); ++k) {
        _sampleAt[k] = bones;
        bones += _animators[_posing[k].index] != nullptr ? _posing[k].owner->_pose.BoneCount() : 0;
    }
    _sampleAt.back() = bones;
    _sampled.resize(bones);
    _wasSampled.assign(_posing.size(), 0);
    // Each range writes only its own animators' slices and flags; nothing else runs meanwhile.
    jobs->ParallelFor(_posing.size(), SampleGrain, [this](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            if (_animators[_posing[k].index] == nullptr) {
                continue;
            }
            try {
                _wasSampled[k] = _posing[k].owner->SamplePose(_sampled.data() + _sampleAt[k]) ? 1 : 0;
            } catch (...) {
                // Sampled again as it is written, where the failure is reported against it.
                _wasSampled[k] = 0;
            }
        }
    });
    _sampledAhead = static_cast<size_t>(std::count(_wasSampled.begin(), _wasSampled.end(), 1));
}

std::span<const Transform::LocalPose> AnimationSystem::SampledPose(size_t posing) const {
    if (_sampleAt.empty() || _wasSampled[posing] == 0) {
        return {};
    }
    return {_sampled.data() + _sampleAt[posing], _sampleAt[posing + 1] - _sampleAt[posing]};
}

void AnimationSystem::Tick(float deltaTime, float unscaledDeltaTime) {
    _ticking = true;
    auto phaseOf = [this](int interval) {
        unsigned n = static_cast<unsigned>(interval);
        return static_cast<uint8_t>((n - _frame % n) % n);
    };
    _farPhase = phaseOf(_rate.interval);
    _hiddenPhase = phaseOf(_rate.hiddenInterval);
    _bonesWritten = 0;
    _posing.clear();
    WakeForNewHooks();
    if (_clocks.Full()) {
        CatchUpAll();
    }
    _clocks.Push(deltaTime, unscaledDeltaTime);
    // First every state machine awake (cheap, and what raises the clip events), with what
    // their turns ask for put off and then done together (see Pending); then the poses of
    // those due one, so the bones of the next few can be fetched while one is written.
    size_t count = _animators.size(); // animators enabled during the tick start next frame
    for (size_t i = 0; i < count; ++i) {
        AnimatorFrameData* a = _animators[i];
        if (a == nullptr) {
            continue;
        }
        _stateMachineAt = i;
        if (_turns[i].asleep) {
            if (!_turns[i].dozing || !DozeEnds(_turns[i], deltaTime, unscaledDeltaTime)) {
                continue;
            }
            // This frame's step is its own, below.
            _clocks.CatchUp(*a, true);
            a->asleep = false;
            _turns[i].asleep = false;
            _turns[i].dozing = false;
        }
        float dt = a->unscaledTime ? unscaledDeltaTime : deltaTime;
        bool advanced = false;
        SceneHost::Guard("Animator", a->owner, [&] { advanced = Animator::Advance(*a, dt); });
        // Unless its own events destroyed it.
        if (!advanced || _animators[i] != a || Schedule(i, *a)) {
            continue;
        }
        if (a->poseHeld && a->controller.Waiting()) {
            // Nothing left for it to do but count time.
            _clocks.Sleep(*a);
            _turns[i].asleep = true;
        } else if (_focus && !a->poseHeld) {
            Doze(i, *a);
        }
    }
    _stateMachineAt = NoIndex;
    RunPending();
    SamplePoses();
    // A write reads the animator and its frame data, then its bone table, then the bones:
    // each is fetched a few writes before the one that needs it, once the one before it
    // has arrived. One destroyed meanwhile is only fetched, never read.
    for (size_t k = 0; k < _posing.size(); ++k) {
        if (k + AnimatorAhead < _posing.size()) {
            const Posing& ahead = _posing[k + AnimatorAhead];
            PrefetchRange(ahead.owner, sizeof(Animator));
            if (const AnimatorFrameData* frame = _animators[ahead.index]) {
                PrefetchRange(frame, sizeof(AnimatorFrameData));
            }
        }
        if (k + TableAhead < _posing.size() && _animators[_posing[k + TableAhead].index] != nullptr) {
            _posing[k + TableAhead].owner->_pose.PrefetchTable();
        }
        if (k + PrefetchAhead < _posing.size() && _animators[_posing[k + PrefetchAhead].index] != nullptr) {
            _posing[k + PrefetchAhead].owner->_pose.Prefetch();
        }
        if (_animators[_posing[k].index] == nullptr) {
            continue; // disabled or destroyed by a clip event meanwhile
        }
        Animator* a = _posing[k].owner;
        SceneHost::Guard("Animator", a, [&] { a->WritePose(SampledPose(k)); });
        _bonesWritten += a->BonesWritten();
    }
    _ticking = false;
    ++_frame;
    if (_holes) {
        Compact();
    }
}

} // namespace Platform
