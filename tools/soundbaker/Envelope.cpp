/*
 * Gives a note's level at a moment: attack and decay towards the sustain while it is held, then a
 * release.
 */
#include "tools/soundbaker/Envelope.h"

#include <cmath>

namespace SoundBaker {

double Envelope::Held(double t) const {
    // With an attack of 0 this branch is skipped, so nothing divides by zero.
    if (t < _attack) {
        double x = t / _attack;
        return x * x * (3.0 - 2.0 * x);
    }
    double d = t - _attack;
    if (_decay <= 0) {
        return _sustain;
    }
    // After `_decay` seconds about 2% of the gap to the sustain is left.
    return _sustain + (1.0 - _sustain) * std::exp(-4.0 * d / _decay);
}

double Envelope::Level(double t, double held) const {
    if (t < 0) {
        return 0;
    }
    if (t < held) {
        return Held(t);
    }
    double r = t - held;
    if (_release <= 0 || r >= _release) {
        return 0;
    }
    // Exponential fall that reaches exactly zero at the end of the release.
    double x = r / _release;
    // Falling from the level actually reached avoids a jump when a note ends during its attack.
    return Held(held) * (std::exp(-5.0 * x) - std::exp(-5.0)) / (1.0 - std::exp(-5.0));
}

} // namespace SoundBaker
