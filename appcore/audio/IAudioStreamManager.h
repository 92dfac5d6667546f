#pragma once

#include "appcore/audio/AudioStream.h"

namespace AppCore {

// Hands out pooled streams, ready to configure and play.
class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

} // namespace AppCore
