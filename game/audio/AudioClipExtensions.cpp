/*
 * Forwards to AudioStream::Play with volume and pitch set, keeping no stream handle.
 */
#include "game/audio/AudioClipExtensions.h"

#include "appcore/audio/AudioStream.h"

void AudioClipExtensions::Play(const std::shared_ptr<Platform::AudioClip>& clip, float volume, float pitch) {
    AppCore::AudioStream::Play(clip, {.volume = volume, .pitch = pitch});
}
