#include "platform/audio/SdlAudioDevice.h"

#include <stdexcept>
#include <string>

namespace Platform {

SdlAudioDevice::SdlAudioDevice(int voiceCapacity, int sampleRate, int bufferFrames)
    : _mixer(sampleRate, voiceCapacity), _queue(4096) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("the audio system did not start: ") + SDL_GetError());
    }
    SDL_AudioSpec want{};
    want.freq = _mixer.OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::Channels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer's rate and layout hold whatever device is behind it.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio output device could be opened: " + reason);
    }
    _bufferFrames = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    _name = std::string("SDL ") + (driver != nullptr ? driver : "audio");
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so nothing touches the mixer afterwards.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Submit(const VoiceCommand& command) {
    if (_queue.Push(command)) {
        return;
    }
    // The callback has fallen far behind (a stalled device); hand the backlog over
    // under SDL's lock rather than drop a start or a stop.
    SDL_LockAudioDevice(_device);
    DrainQueue();
    _mixer.Apply(command);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::Flush() {
    SDL_LockAudioDevice(_device);
    DrainQueue();
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::DrainQueue() {
    VoiceCommand command;
    while (_queue.Pop(command)) {
        _mixer.Apply(command);
    }
}

void SDLCALL SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->DrainQueue();
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::Channels);
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace Platform
