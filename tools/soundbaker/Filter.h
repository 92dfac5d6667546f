#pragma once

namespace SoundBaker {

// State-variable filter (trapezoidal form): stable while the cutoff sweeps every
// sample, which the whooshes and the explosion depend on.
class Filter {
public:
    enum class Mode { LowPass, BandPass, HighPass };

    Filter(Mode mode, int rate, double resonance = 0.7) : _mode(mode), _rate(rate), _q(resonance) {}

    float Process(float input, double cutoff);

private:
    Mode _mode;
    int _rate;
    double _q;
    double _ic1 = 0;
    double _ic2 = 0;
};

} // namespace SoundBaker
