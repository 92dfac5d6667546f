#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>

// One-call playback of a clip on a pooled stream of the default group, not looping;
// the stream goes back to its pool when the clip ends.
class AudioClipExtensions {
public:
    static void Play(const std::shared_ptr<Platform::AudioClip>& clip, float volume, float pitch);
};
