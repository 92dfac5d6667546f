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
    for (AnimatorFrameData* a : _animators) {
        if (a != nullptr) {
            PlaceInTurns(*a);
        }
    }
}

void AnimationSystem::PlaceInTurns(AnimatorFrameData& animator) const {
    unsigned block = animator.rateSlot / TurnBlock;
    animator.farPhase = static_cast<uint8_t>(block % static_cast<unsigned>(_rate.interval));
    animator.hiddenPhase = static_cast<uint8_t>(block % static_cast<unsigned>(_rate.hiddenInterval));
}

void AnimationSystem::Add(Animator* animator) {
    AnimatorFrameData& frame = *animator->_frame;
    if (animator->_systemIndex != static_cast<size_t>(-1)) {
        return;
    }
    frame.model = animator->GetTransform();
    animator->_systemIndex = _animators.size();
    frame.rateSlot = _nextRateSlot++;
    PlaceInTurns(frame);
    _animators.push_back(&frame);
    _asleep.push_back(0);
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
        _asleep[i] = _asleep.back();
        _animators[i]->owner->_systemIndex = i;
        _animators.pop_back();
        _asleep.pop_back();
    }
    animator->_systemIndex = static_cast<size_t>(-1);
}

void AnimationSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (AnimatorFrameData* a = _animators[i]) {
            a->owner->_systemIndex = kept;
            _asleep[kept] = _asleep[i];
            _animators[kept++] = a;
        }
    }
    _animators.resize(kept);
    _asleep.resize(kept);
    _holes = false;
}

size_t AnimationSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](AnimatorFrameData* a) { return a; }));
}

bool AnimationSystem::TurnOf(const AnimatorFrameData& animator, int band) const {
    // A block's turn in a band of interval n comes when (frame + block) % n == 0.
    return band == HiddenBand ? animator.hiddenPhase == _hiddenPhase
                              : (band != FarBand || animator.farPhase == _farPhase);
}

bool AnimationSystem::ShouldSample(AnimatorFrameData& animator) {
    bool cull = animator.cullOffscreen && _visible;
    if (!_focus) {
        animator.band = NearBand;
        return !cull || _visible(animator.model->Position(), VisibilityRadius);
    }
    // A far animator looks where it stands only on its turn: in between it writes nothing,
    // so it need not know, and the horde's transforms stay out of the cache.
    if (!TurnOf(animator, animator.band)) {
        return false;
    }
    glm::vec3 at = animator.model->Position();
    glm::vec3 d = at - *_focus;
    float squared = glm::dot(d, d);
    animator.band = squared > _rate.hiddenDistance * _rate.hiddenDistance
                        ? HiddenBand
                        : (squared > _rate.distance * _rate.distance ? FarBand : NearBand);
    // One that moved out to a slower band waits for its turn there; the turns of a
    // slower band are also turns of the faster ones, so one moving in goes on at once.
    if (!TurnOf(animator, animator.band)) {
        return false;
    }
    return !cull || _visible(at, VisibilityRadius);
}

bool AnimationSystem::Looks(const AnimatorFrameData& animator) const {
    return !animator.poseHeld && TurnOf(animator, animator.band);
}

bool AnimationSystem::Due(AnimatorFrameData& animator) {
    if (animator.poseHeld) {
        // Its band is worked out afresh the moment it wakes, wherever it went meanwhile.
        animator.band = NearBand;
        return false;
    }
    return ShouldSample(animator);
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
    // Its band is worked out afresh on its next turn, wherever it went meanwhile.
    animator.band = NearBand;
    size_t i = animator.owner->_systemIndex;
    if (i < _asleep.size()) {
        _asleep[i] = 0;
    }
}

void AnimationSystem::CatchUpAll() {
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (_asleep[i] != 0 && _animators[i] != nullptr) {
            CatchUp(*_animators[i]);
            _animators[i]->sleptAt = 0;
        }
    }
    _clocks.Clear();
}

void AnimationSystem::WakeAll() {
    for (size_t i = 0; i < _animators.size(); ++i) {
        if (_asleep[i] != 0 && _animators[i] != nullptr) {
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
        const AnimatorFrameData* frame = _animators[_posing[k]];
        bones += frame != nullptr ? frame->owner->_pose.BoneCount() : 0;
    }
    _sampleAt.back() = bones;
    _sampled.resize(bones);
    _wasSampled.assign(_posing.size(), 0);
    // Each range writes only its own animators' slices and flags; nothing else runs meanwhile.
    jobs->ParallelFor(_posing.size(), SampleGrain, [this](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const AnimatorFrameData* frame = _animators[_posing[k]];
            if (frame == nullptr) {
                continue;
            }
            try {
                _wasSampled[k] = frame->owner->SamplePose(_sampled.data() + _sampleAt[k]) ? 1 : 0;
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
    // First every state machine (cheap, and what raises the clip events), then the poses
    // of those due one, so the bones of the next few can be fetched while one is written.
    size_t count = _animators.size(); // animators enabled during the tick start next frame
    for (size_t i = 0; i < count; ++i) {
        // The models of a horde lie far apart: the one a turn will read is fetched ahead.
        if (i + ModelAhead < count && _asleep[i + ModelAhead] == 0) {
            const AnimatorFrameData* ahead = _animators[i + ModelAhead];
            if (ahead != nullptr && Looks(*ahead) && ahead->model != nullptr) {
                PrefetchRange(ahead->model, sizeof(Transform));
            }
        }
        // Its position is checked against its parent's version, once the model has arrived.
        if (i + ParentAhead < count && _asleep[i + ParentAhead] == 0) {
            const AnimatorFrameData* ahead = _animators[i + ParentAhead];
            if (ahead != nullptr && Looks(*ahead) && ahead->model != nullptr) {
                if (const Transform* parent = ahead->model->Parent()) {
                    Transform::PrefetchVersion(parent);
                }
            }
        }
        AnimatorFrameData* a = _animators[i];
        if (a == nullptr || _asleep[i] != 0) {
            continue;
        }
        _stateMachineAt = i;
        float dt = a->unscaledTime ? unscaledDeltaTime : deltaTime;
        bool pose = false;
        SceneHost::Guard("Animator", a->owner, [&] { pose = Animator::Advance(*a, dt) && Due(*a); });
        if (pose) {
            _posing.push_back(i);
        } else if (_animators[i] == a && a->poseHeld && a->controller.Waiting()) {
            // Not destroyed by its own events, and nothing left for it to do but count time.
            _clocks.Sleep(*a);
            _asleep[i] = 1;
        }
    }
    _stateMachineAt = NoIndex;
    SamplePoses();
    // A write reads the animator, then its bone table, then the bones: each is fetched a
    // few writes before the one that needs it, once the one before it has arrived.
    for (size_t k = 0; k < _posing.size(); ++k) {
        if (k + AnimatorAhead < _posing.size()) {
            if (const AnimatorFrameData* ahead = _animators[_posing[k + AnimatorAhead]]) {
                PrefetchRange(ahead->owner, sizeof(Animator));
            }
        }
        if (k + TableAhead < _posing.size()) {
            if (const AnimatorFrameData* ahead = _animators[_posing[k + TableAhead]]) {
                ahead->owner->_pose.PrefetchTable();
            }
        }
        if (k + PrefetchAhead < _posing.size()) {
            if (const AnimatorFrameData* ahead = _animators[_posing[k + PrefetchAhead]]) {
                ahead->owner->_pose.Prefetch();
            }
        }
        AnimatorFrameData* frame = _animators[_posing[k]];
        if (frame == nullptr) {
            continue; // disabled or destroyed by a clip event meanwhile
        }
        Animator* a = frame->owner;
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
