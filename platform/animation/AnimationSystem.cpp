#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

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
    for (Animator* a : _animators) {
        if (a != nullptr) {
            a->_systemIndex = static_cast<size_t>(-1);
        }
    }
    if (_instance == this) {
        _instance = nullptr;
    }
}

void AnimationSystem::SetFarRate(float distance, int interval) {
    _farDistance = std::isfinite(distance) ? distance : 0.0f;
    _farInterval = std::clamp(interval, 1, MaxFarInterval);
}

void AnimationSystem::Add(Animator* animator) {
    if (animator->_systemIndex != static_cast<size_t>(-1)) {
        return;
    }
    animator->_systemIndex = _animators.size();
    animator->_rateSlot = _nextRateSlot++;
    _animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    size_t i = animator->_systemIndex;
    if (i == static_cast<size_t>(-1) || i >= _animators.size() || _animators[i] != animator) {
        return;
    }
    if (_ticking) {
        _animators[i] = nullptr; // the tick's loop still walks this list
        _holes = true;
    } else {
        _animators[i] = _animators.back();
        _animators[i]->_systemIndex = i;
        _animators.pop_back();
    }
    animator->_systemIndex = static_cast<size_t>(-1);
}

void AnimationSystem::Compact() {
    size_t kept = 0;
    for (Animator* a : _animators) {
        if (a != nullptr) {
            a->_systemIndex = kept;
            _animators[kept++] = a;
        }
    }
    _animators.resize(kept);
    _holes = false;
}

size_t AnimationSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

bool AnimationSystem::ShouldSample(const Animator& animator) const {
    if (!_focus && !(animator.CullOffscreen() && _visible)) {
        return true;
    }
    glm::vec3 at = animator.GetTransform()->Position();
    if (animator.CullOffscreen() && _visible && !_visible(at, VisibilityRadius)) {
        return false;
    }
    if (_focus && _farInterval > 1 && _farDistance > 0) {
        glm::vec3 d = at - *_focus;
        if (glm::dot(d, d) > _farDistance * _farDistance) {
            return (_frame + animator._rateSlot) % static_cast<unsigned>(_farInterval) == 0;
        }
    }
    return true;
}

void AnimationSystem::Tick(float deltaTime, float unscaledDeltaTime) {
    _ticking = true;
    _bonesWritten = 0;
    size_t count = _animators.size(); // animators enabled during the tick start next frame
    for (size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (a == nullptr) {
            continue;
        }
        float dt = a->UnscaledTime() ? unscaledDeltaTime : deltaTime;
        bool sample = ShouldSample(*a);
        SceneHost::Guard("Animator", a, [&] { a->Step(dt, sample); });
        _bonesWritten += a->BonesWritten();
    }
    _ticking = false;
    ++_frame;
    if (_holes) {
        Compact();
    }
}

} // namespace Platform
