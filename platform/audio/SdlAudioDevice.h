#pragma once

#include "platform/audio/AudioCommandQueue.h"
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

namespace Platform {

// The speakers, through SDL's audio callback. Commands travel to the callback
// thread through a lock-free ring; the callback mixes straight into SDL's buffer.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output device; throws std::runtime_error with SDL's reason.
    SdlAudioDevice(int voiceCapacity, int sampleRate = 48000, int bufferFrames = 1024);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const std::string& Name() const override { return _name; }
    bool IsReal() const override { return true; }
    void Submit(const VoiceCommand& command) override;
    void Advance(double) override {}
    void Flush() override;
    AudioMixer& Mixer() override { return _mixer; }
    const AudioMixer& Mixer() const override { return _mixer; }

    int BufferFrames() const { return _bufferFrames; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
    void DrainQueue();

    std::string _name;
    AudioMixer _mixer;
    AudioCommandQueue _queue;
    SDL_AudioDeviceID _device = 0;
    int _bufferFrames = 0;
};

} // namespace Platform
