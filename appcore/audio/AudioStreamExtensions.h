#pragma once

#include "appcore/audio/AudioStream.h"

namespace AppCore {

// Changes a stream through its interface; a missing stream is reported and skipped.
class AudioStreamExtensions {
public:
    static IAudioStream* SetID(IAudioStream* stream, std::optional<std::string> id);
    static IAudioStream* SetOnComplete(IAudioStream* stream, AudioStream::Callback callback);
    static IAudioStream* SetOverrideGroupFlags(IAudioStream* stream, OverrideAudioSettingsFlag flags);
    static void Stop(IAudioStream* stream);

private:
    static AudioStream* Find(IAudioStream* stream);
};

} // namespace AppCore
