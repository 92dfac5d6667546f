#pragma once

#include "appcore/AppService.h"
#include "appcore/audio/IAudioStreamManager.h"
#include "appcore/pooling/Pool.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace AppCore {

// Keeps a pool of reusable streams so a sound plays with one call; a pooled stream
// goes back by itself when it completes.
class AudioStreamManager final : public AppService<AudioStreamManager, IAudioStreamManager>,
                                 public IAudioStreamManager {
public:
    static constexpr std::string_view ContentName = "AudioStreamManager";
    static constexpr const char* ServiceName = "AudioStreamManager";
    static constexpr bool DeactivateDuplicate = false;
    static constexpr int InitialStreams = 10;

    AudioStream::Builder GetStreamBuilder() override;
    Pooling::Pool* StreamPool() const { return _audioStreamPool.Get(); }

protected:
    void Setup() override;

private:
    Platform::Ref<Pooling::Pool> _audioStreamPool;
};

} // namespace AppCore
