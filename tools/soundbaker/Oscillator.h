#pragma once

namespace SoundBaker {

// A phase-accumulating oscillator. Saw and square use a polynomial band-limited
// step so high notes do not alias into harsh tones.
class Oscillator {
public:
    enum class Shape { Sine, Triangle, Saw, Square };

    Oscillator(Shape shape, int rate, double phase = 0) : _shape(shape), _rate(rate), _phase(phase) {}

    // One sample at the given frequency; the frequency may change every sample.
    float Next(double frequency);

private:
    static double Blep(double t, double dt);

    Shape _shape;
    int _rate;
    double _phase;
};

} // namespace SoundBaker
