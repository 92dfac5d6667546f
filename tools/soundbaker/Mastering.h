#pragma once

#include "tools/soundbaker/SampleBuffer.h"

namespace SoundBaker {

// Final touches every baked sound gets before it is written.
class Mastering {
public:
    // Scales the buffer so its loudest sample sits at `peak`.
    static void Normalise(SampleBuffer& buffer, float peak);
    // Short fades at both ends so a sound never starts or stops with a click.
    static void FadeEdges(SampleBuffer& buffer, double fadeIn, double fadeOut);
    // Gentle saturation that rounds off peaks instead of clipping them.
    static void Saturate(SampleBuffer& buffer, float drive);
    // A ping-pong feedback echo; it rings on into the following material, so loops
    // render two passes and keep the second.
    static void Echo(SampleBuffer& buffer, double delay, float feedback, float mix);
};

} // namespace SoundBaker
