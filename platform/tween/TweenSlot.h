#pragma once

#include "platform/core/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenOptions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Platform {

enum class TweenState : uint8_t { Free, Active, Dead };

// A user callback, skipped once the object it belongs to is destroyed.
struct TweenCallback {
    std::function<void()> call;
    ObjectHandle owner{};
    bool tracksOwner = false;

    explicit operator bool() const { return static_cast<bool>(call); }
    bool Callable() const { return call && (!tracksOwner || Object::IsAlive(owner)); }
};

struct SequenceChild {
    uint32_t index;
    uint32_t generation;
    float start; // in the sequence's own time
};

// The per-frame state of one tween, packed so that a frame walks a contiguous array.
// The driver is built inside `storage` when it fits, which it does for every driver
// this module makes with callables of a couple of pointers.
struct TweenSlot {
    static constexpr uint32_t NoParent = std::numeric_limits<uint32_t>::max();
    static constexpr size_t StorageSize = 112;

    uint32_t generation = 0;
    TweenState state = TweenState::Free;
    bool paused = false;
    bool unscaled = false;
    bool captured = false; // start values read
    bool rendered = false; // a value has been written at least once
    bool hasTarget = false;
    bool hasOnUpdate = false;
    bool nested = false; // played by a sequence, not by the manager
    bool isSequence = false;
    bool completeFired = false; // inside a sequence: completion already reported
    bool driverOnHeap = false;
    UpdateType updateType = UpdateType::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = NAN;
    float period = NAN;
    float delay = 0;
    float delayElapsed = 0;
    float duration = 0;
    int loops = 1;     // -1 forever
    int loop = 0;      // repetition the tween is in
    float time = 0;    // time into that repetition
    float seqPos = -1; // inside a sequence: its own time there, -1 before it was reached
    uint32_t parent = NoParent;
    ObjectHandle target{};
    TweenDriver* driver = nullptr;
    alignas(16) std::byte storage[StorageSize];

    bool Infinite() const { return loops < 0; }
    // Playing time over all repetitions, delay excluded.
    float FullDuration() const {
        return Infinite() ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
    }
};

// Rarely touched state, kept apart from the frame's walk.
struct TweenColdSlot {
    TweenCallback onUpdate;
    TweenCallback onComplete;
    TweenCallback onKill;
    std::function<float(float)> customEase;
    std::vector<SequenceChild> children; // by start time
    float seqLocal = -1;                 // a sequence's own time at its last step
    float lastStart = 0;                 // where a join goes
};

} // namespace Platform
