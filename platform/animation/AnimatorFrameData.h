#pragma once

#include "platform/animation/AnimatorController.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform {

class Animator;
class AnimationSet;

// What the animation phase reads of one animator every frame, whether it writes a pose
// or not: the state machine, the authored switches and the system's bookkeeping. Kept
// apart from the animator (see AnimatorFramePool) so a horde's state machines lie side
// by side in memory, in the order they were made.
// Packed tight rather than aligned to cache lines: what a frame streams through is the
// horde's count times this size.
// The system's turns (band, model) are kept by the system itself, in a denser table.
struct AnimatorFrameData {
    Animator* owner = nullptr;
    std::shared_ptr<AnimationSet> set;
    AnimatorController controller;
    uint32_t bonesWritten = 0;
    bool unscaledTime = false;
    bool cullOffscreen = true;
    // The pose written is the last the playing state can give (a once-only clip held at
    // its end, with no IK): until the state machine enters a state, the bones are bound
    // anew or IK is asked for, the animation phase neither looks at nor writes it.
    bool poseHeld = false;
    // A held pose whose state machine waits (AnimatorController::Waiting), or a far one
    // between its turns with nothing but its time to move, is not advanced at all: the
    // animation phase keeps the frames' steps, and its time is brought up to date from them
    // when it is read, woken or kept too long (see AnimationSystem).
    bool asleep = false;
    // The first of the kept steps it has not taken.
    uint8_t sleptAt = 0;
};

} // namespace Platform
