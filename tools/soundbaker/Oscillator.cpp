/*
 * Computes the waveform at the current phase, then advances the phase by frequency over rate and
 * wraps it, so pitch can glide without jumps.
 */
#include "tools/soundbaker/Oscillator.h"

#include <cmath>

namespace SoundBaker {

// Acts only within one sample of the wrap. At t = 0 it returns -1, which moves the saw from -1 to
// 0, halfway through its jump.
double Oscillator::Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float Oscillator::Next(double frequency) {
    double dt = frequency / _rate;
    double t = _phase;
    double out = 0;
    switch (_shape) {
    case Shape::Sine:
        out = std::sin(2.0 * M_PI * t);
        break;
    case Shape::Saw:
        out = 2.0 * t - 1.0 - Blep(t, dt);
        break;
    case Shape::Square: {
        out = (t < 0.5 ? 1.0 : -1.0) + Blep(t, dt) - Blep(std::fmod(t + 0.5, 1.0), dt);
        break;
    }
    case Shape::Triangle:
        out = 4.0 * std::fabs(t - 0.5) - 1.0; // few harmonics; aliasing is inaudible
        break;
    }
    _phase += dt;
    _phase -= std::floor(_phase);
    return static_cast<float>(out);
}

} // namespace SoundBaker
