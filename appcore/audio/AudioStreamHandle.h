#pragma once

#include "appcore/audio/AudioStream.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace AppCore {

// Refers to one use of a stream: from the play that handed it out until the stream is
// reset for another use, as a pooled stream is when it goes back to its pool. Held past
// that, the handle reads as empty, so its holder can never stop or change the next
// sound that the pool puts on the same voice.
class AudioStreamHandle {
public:
    AudioStreamHandle() = default;
    explicit AudioStreamHandle(IAudioStream* stream);

    IAudioStream* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset();

private:
    Platform::Ref<AudioStream> _stream;
    uint64_t _use = 0;
};

} // namespace AppCore
