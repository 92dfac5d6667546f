/*
 * Synthesises pitched notes and drum hits sample by sample and adds them to the caller's buffer,
 * so overlapping sounds sum. Each call builds its own oscillators, filters and noise, so no state
 * carries from one hit to the next. The start time becomes a frame index once, and the loop counts
 * on from there. Drum noise depends on the seed passed in, so equal seeds give equal hits.
 */
#include "tools/soundbaker/Instruments.h"

#include "tools/soundbaker/Filter.h"
#include "tools/soundbaker/Noise.h"

#include <cmath>

namespace SoundBaker {

namespace {
// Rounds to the nearest frame: 0.25 s at 44100 Hz is frame 11025. Negative times land on frame 0.
size_t FrameAt(const SampleBuffer& b, double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * b.Rate()));
}
} // namespace

double Instruments::MidiToHz(double note) {
    // Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Instruments::Note(SampleBuffer& out, double start, double held, double frequency, float gain, float pan,
                       const Timbre& timbre) {
    const int rate = out.Rate();
    Oscillator a(timbre.shape, rate);
    // Starting 0.37 of a cycle in keeps the twin from rising in step with the first oscillator.
    Oscillator b(timbre.shape, rate, 0.37);
    Oscillator sub(Oscillator::Shape::Sine, rate);
    Filter filterA(Filter::Mode::LowPass, rate, 0.8);
    Filter filterB(Filter::Mode::LowPass, rate, 0.8);
    // 1200 cents make an octave, so 7 cents is a ratio of about 1.004.
    const double twin = std::pow(2.0, timbre.detuneCents / 1200.0);
    const size_t first = FrameAt(out, start);
    const size_t count = static_cast<size_t>(timbre.envelope.Length(held) * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double level = timbre.envelope.Level(t, held);
        double vib = 0;
        if (timbre.vibratoDepth > 0 && t > timbre.vibratoDelay) {
            // The vibrato grows over 0.3 s after its delay, so the pitch does not jump when it
            // sets in.
            double ramp = std::min(1.0, (t - timbre.vibratoDelay) / 0.3);
            vib = timbre.vibratoDepth * ramp * std::sin(2.0 * M_PI * timbre.vibratoRate * t);
        }
        double f = frequency * std::pow(2.0, vib / 12.0);
        // With cutoff 1300 and cutoffTrack 0.4, level 1 gives 1300 Hz, level 0.5 gives 1040 and
        // level 0 gives 780.
        double cutoff = timbre.cutoff * (1.0 - timbre.cutoffTrack + timbre.cutoffTrack * level);
        float va = a.Next(f);
        if (timbre.cutoff > 0) {
            va = filterA.Process(va, cutoff);
        }
        float s = static_cast<float>(level) * gain;
        // Added after the filter, so a low cutoff does not thin the sub.
        if (timbre.sub > 0) {
            va += static_cast<float>(timbre.sub) * sub.Next(f * 0.5);
        }
        if (timbre.detuneCents != 0) {
            float vb = b.Next(f * twin);
            if (timbre.cutoff > 0) {
                vb = filterB.Process(vb, cutoff);
            }
            // Two voices at 0.7 carry about the power of one at full level, since 0.49 + 0.49 is
            // close to 1.
            out.Add(first + i, va * s * 0.7f, pan - 0.35f);
            out.Add(first + i, vb * s * 0.7f, pan + 0.35f);
        } else {
            out.Add(first + i, va * s, pan);
        }
    }
}

void Instruments::Kick(SampleBuffer& out, double start, float gain) {
    const int rate = out.Rate();
    Oscillator body(Oscillator::Shape::Sine, rate);
    const size_t first = FrameAt(out, start);
    const size_t count = static_cast<size_t>(0.45 * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = 45.0 + 110.0 * std::exp(-t / 0.03);
        // The 2 ms ramp avoids a click at the start, while the pitch drops from 155 Hz towards 45.
        double env = std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
        out.Add(first + i, body.Next(f) * static_cast<float>(env) * gain);
    }
}

void Instruments::Snare(SampleBuffer& out, double start, float gain, unsigned seed) {
    const int rate = out.Rate();
    Noise noise(seed);
    Filter band(Filter::Mode::BandPass, rate, 0.9);
    Oscillator tone(Oscillator::Shape::Triangle, rate);
    const size_t first = FrameAt(out, start);
    const size_t count = static_cast<size_t>(0.3 * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        float n = band.Process(noise.Next(), 2200.0) * static_cast<float>(std::exp(-t / 0.07));
        float b = tone.Next(190.0 - 30.0 * t) * static_cast<float>(std::exp(-t / 0.04)) * 0.5f;
        out.Add(first + i, (n * 1.6f + b) * gain);
    }
}

void Instruments::HiHat(SampleBuffer& out, double start, float gain, float pan, unsigned seed) {
    const int rate = out.Rate();
    Noise noise(seed);
    Filter high(Filter::Mode::HighPass, rate, 0.7);
    const size_t first = FrameAt(out, start);
    const size_t count = static_cast<size_t>(0.12 * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        out.Add(first + i,
                high.Process(noise.Next(), 7500.0) * static_cast<float>(std::exp(-t / 0.022)) * gain, pan);
    }
}

} // namespace SoundBaker
