/*
 * Filters a signal one sample at a time through two integrator states kept between calls, so each
 * signal needs its own Filter, fed in order.
 */
#include "tools/soundbaker/Filter.h"

#include <algorithm>
#include <cmath>

namespace SoundBaker {

float Filter::Process(float input, double cutoff) {
    // The ceiling below half the rate keeps tan finite and positive; at 44100 Hz it is 19845 Hz.
    double fc = std::clamp(cutoff, 10.0, _rate * 0.45);
    double g = std::tan(M_PI * fc / _rate);
    double k = 1.0 / std::max(_q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - _ic2;
    double v1 = a1 * _ic1 + a2 * v3;
    double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    switch (_mode) {
    case Mode::LowPass:
        return static_cast<float>(v2);
    case Mode::BandPass:
        return static_cast<float>(v1);
    case Mode::HighPass:
        return static_cast<float>(input - k * v1 - v2);
    }
    return 0;
}

} // namespace SoundBaker
