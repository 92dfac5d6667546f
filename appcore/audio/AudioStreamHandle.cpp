/*
 * Stores a stream with its use number and compares the two on each read.
 */
#include "appcore/audio/AudioStreamHandle.h"

namespace AppCore {

AudioStreamHandle::AudioStreamHandle(IAudioStream* stream) {
    if (auto* concrete = dynamic_cast<AudioStream*>(stream)) {
        _stream = concrete;
        _use = concrete->Use();
    }
}

IAudioStream* AudioStreamHandle::Get() const {
    AudioStream* stream = _stream.Get();
    // A handle taken at use 3 gives null once a reset makes it 4.
    return stream != nullptr && stream->Use() == _use ? stream : nullptr;
}

void AudioStreamHandle::Reset() {
    _stream.Reset();
    _use = 0;
}

} // namespace AppCore
