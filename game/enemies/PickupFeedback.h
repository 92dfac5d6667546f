#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>

namespace Game {

class SFXManager;

// What the player hears and feels when a pickup is collected.
class PickupFeedback {
public:
    using Clip = std::shared_ptr<Platform::AudioClip>;
    using ClipOf = const Clip& (*)(const SFXManager&);

    // Plays the clip of the game's sound manager (nothing when there is none or the
    // clip is not set) and a medium impact.
    static void Collected(ClipOf clip, float volume, float pitch);
};

} // namespace Game
