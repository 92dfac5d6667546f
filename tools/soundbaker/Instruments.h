#pragma once

#include "tools/soundbaker/Envelope.h"
#include "tools/soundbaker/Oscillator.h"
#include "tools/soundbaker/SampleBuffer.h"

namespace SoundBaker {

// How one pitched note sounds: waveform, envelope, a low-pass that closes as the
// note fades, an optional detuned twin and a late vibrato.
struct Timbre {
    Oscillator::Shape shape = Oscillator::Shape::Sine;
    Envelope envelope{0.005, 0.2, 0.6, 0.1};
    double cutoff = 0;        // Hz; 0 leaves the tone unfiltered
    double cutoffTrack = 0.5; // how far the cutoff follows the envelope (0 = fixed)
    double detuneCents = 0;   // a second oscillator this far above, panned apart
    double vibratoDepth = 0;  // semitones
    double vibratoRate = 5.5; // Hz
    double vibratoDelay = 0.15;
    double sub = 0; // level of a sine an octave below
};

// Renders notes and drum hits into buffers.
class Instruments {
public:
    static double MidiToHz(double note);

    static void Note(SampleBuffer& out, double start, double held, double frequency, float gain, float pan,
                     const Timbre& timbre);
    static void Kick(SampleBuffer& out, double start, float gain);
    static void Snare(SampleBuffer& out, double start, float gain, unsigned seed);
    static void HiHat(SampleBuffer& out, double start, float gain, float pan, unsigned seed);
};

} // namespace SoundBaker
