#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceCommand.h"

#include <string>

namespace Platform {

// Where mixed sound goes. The game thread talks to a device only through
// commands; the device decides on which thread they reach its mixer.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const std::string& Name() const = 0;
    // True when the sound reaches speakers, false for the null output.
    virtual bool IsReal() const = 0;

    virtual void Submit(const VoiceCommand& command) = 0;
    // Called once per frame on the game thread with the real time that passed.
    virtual void Advance(double seconds) = 0;
    // Blocks until every submitted command has reached the mixer.
    virtual void Flush() = 0;

    virtual AudioMixer& Mixer() = 0;
    virtual const AudioMixer& Mixer() const = 0;
};

} // namespace Platform
