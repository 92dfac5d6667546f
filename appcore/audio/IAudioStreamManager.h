#pragma once

#include "appcore/audio/AudioStream.h"
#include <string_view>

namespace AppCore {

// Hands out pooled streams, ready to configure and play.
class IAudioStreamManager {
public:
    static constexpr std::string_view ContentName = "IAudioStreamManager";
    virtual ~IAudioStreamManager() = default;
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

} // namespace AppCore
