#pragma once

namespace SoundBaker {

// Attack, decay, sustain, release over a note of known length. Segments are
// shaped (exponential decay, soft attack) because linear ones sound mechanical.
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release)
        : _attack(attack), _decay(decay), _sustain(sustain), _release(release) {}

    // Level at `t` seconds into a note held for `held` seconds.
    double Level(double t, double held) const;
    // Seconds until the note is silent.
    double Length(double held) const { return held + _release; }

private:
    double Held(double t) const;

    double _attack;
    double _decay;
    double _sustain;
    double _release;
};

} // namespace SoundBaker
