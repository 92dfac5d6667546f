/*
 * Builds the music loop from the note tables below. Render calls Arrange twice on the same two
 * buffers, one loop length apart, then echoes the lead, sums both buffers over the second pass and
 * masters the result. Arrange walks the bars and places pad, bass, arpeggio, lead and drums at
 * times computed from the bar's start. The lead has its own buffer so that the echo touches
 * nothing else.
 */
#include "tools/soundbaker/MusicTrack.h"

#include "tools/soundbaker/Instruments.h"
#include "tools/soundbaker/Mastering.h"
#include "tools/soundbaker/SoundRecipes.h"

#include <cmath>

namespace SoundBaker {

namespace {
using Shape = Oscillator::Shape;

// The tones rise and span less than an octave, so the arpeggio's top step, tones[0] + 24, stays
// above tones[2] + 12.
struct Chord {
    int bass;     // MIDI note of the root, low
    int tones[3]; // voiced close around middle C
};
// vi - IV - I - V in C major.
const Chord Progression[4] = {
    {45, {57, 60, 64}}, // A minor
    {41, {57, 60, 65}}, // F
    {48, {55, 60, 64}}, // C
    {43, {55, 59, 62}}, // G
};

// A rest still uses up its beats, so the notes after it keep their place.
struct MelodyNote {
    int note; // MIDI, or -1 for a rest
    double beats;
};
// Eight bars over the progression twice; every bar sums to four beats.
const std::vector<std::vector<MelodyNote>> Melody = {
    {{76, 1}, {72, 0.5}, {74, 0.5}, {76, 1}, {81, 1}},
    {{79, 1}, {77, 0.5}, {76, 0.5}, {72, 2}},
    {{76, 0.5}, {79, 0.5}, {84, 1}, {83, 0.5}, {79, 0.5}, {76, 1}},
    {{74, 1.5}, {76, 0.5}, {74, 1}, {71, 1}},
    {{69, 0.5}, {72, 0.5}, {76, 1}, {74, 0.5}, {72, 0.5}, {69, 1}},
    {{77, 1}, {76, 0.5}, {74, 0.5}, {72, 1}, {69, 1}},
    {{67, 0.5}, {72, 0.5}, {76, 1}, {79, 1}, {76, 1}},
    {{74, 2}, {71, 1}, {-1, 1}},
    // The last bar climbs back towards the top of the loop.
    {{71, 1}, {74, 1}, {79, 1}, {83, 1}},
};
// Which melody bar the lead plays in each of the sixteen bars (-1: the arpeggio carries the tune).
const int LeadBars[MusicTrack::Bars] = {-1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 8};

// The detune gives the pad two voices panned apart; bass, arpeggio and lead stay single.
Timbre PadTimbre() {
    Timbre t;
    t.shape = Shape::Saw;
    t.envelope = Envelope(0.35, 1.2, 0.7, 0.7);
    t.cutoff = 1300;
    t.cutoffTrack = 0.4;
    t.detuneCents = 7;
    return t;
}
// The sub bypasses the 650 Hz low-pass and carries the weight of the note.
Timbre BassTimbre() {
    Timbre t;
    t.shape = Shape::Saw;
    t.envelope = Envelope(0.004, 0.18, 0.45, 0.06);
    t.cutoff = 650;
    t.cutoffTrack = 0.7;
    t.sub = 0.8;
    return t;
}
// The cutoff stays at 0, so the triangle goes out unfiltered.
Timbre ArpTimbre() {
    Timbre t;
    t.shape = Shape::Triangle;
    t.envelope = Envelope(0.002, 0.25, 0.0, 0.12);
    return t;
}
// An eighth note is held for 0.225 s, so the 0.2 s delay leaves short notes nearly steady while
// long ones sing.
Timbre LeadTimbre() {
    Timbre t;
    t.shape = Shape::Square;
    t.envelope = Envelope(0.012, 0.25, 0.6, 0.14);
    t.cutoff = 2600;
    t.cutoffTrack = 0.5;
    t.vibratoDepth = 0.18;
    t.vibratoDelay = 0.2;
    return t;
}
} // namespace

void MusicTrack::Arrange(SampleBuffer& mix, SampleBuffer& lead, double offset) {
    const double eighth = BeatSeconds / 2;
    const Timbre pad = PadTimbre(), bass = BassTimbre(), arp = ArpTimbre(), leadTimbre = LeadTimbre();
    // The passes start from seeds 1 and 32001. Each uses 152 seeds, 128 for hats and 24 for
    // snares, so no drum noise repeats between them.
    unsigned seed = static_cast<unsigned>(offset * 1000) + 1;
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = Progression[bar % 4];
        const double start = offset + bar * BarSeconds;
        const bool full = bar >= 4;

        for (int tone : chord.tones) {
            // The chord is held for 1.85 s of the 2 s bar, so it is already releasing when the
            // next one enters.
            Instruments::Note(mix, start, BarSeconds - 0.15, Instruments::MidiToHz(tone), 0.055f, 0, pad);
        }

        // Bass: quarters in the opening, a driving eighth figure after it.
        static const int figure[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        for (int e = 0; e < 8; ++e) {
            // Skipping the odd steps leaves 0, 12, 0, 12 from the figure: root and octave in turn.
            if (!full && e % 2 == 1) {
                continue;
            }
            double held = full ? eighth * 0.7 : BeatSeconds * 0.8;
            Instruments::Note(mix, start + e * eighth, held, Instruments::MidiToHz(chord.bass + figure[e]),
                              0.26f, 0, bass);
        }

        // Arpeggio up and down the chord, an octave above the pad; quieter under the lead.
        static const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        float arpGain = LeadBars[bar] < 0 ? 0.16f : 0.07f;
        for (int e = 0; e < 8; ++e) {
            int index = pattern[e];
            // Index 3 is the lowest tone two octaves up. The C chord gives 67, 72, 76, 79 and back
            // down.
            int note = index == 3 ? chord.tones[0] + 24 : chord.tones[index] + 12;
            Instruments::Note(mix, start + e * eighth, eighth * 0.5, Instruments::MidiToHz(note), arpGain,
                              e % 2 == 0 ? -0.45f : 0.45f, arp);
        }

        if (LeadBars[bar] >= 0) {
            double t = start;
            for (const MelodyNote& n : Melody[static_cast<size_t>(LeadBars[bar])]) {
                double length = n.beats * BeatSeconds;
                if (n.note >= 0) {
                    Instruments::Note(lead, t, length * 0.9, Instruments::MidiToHz(n.note), 0.16f, 0.1f,
                                      leadTimbre);
                }
                // Time moves by the full length although the note is held for 0.9 of it, which
                // leaves a small gap without drifting off the beat.
                t += length;
            }
        }

        for (int beat = 0; beat < 4; ++beat) {
            double at = start + beat * BeatSeconds;
            // Kicks fall on the first and third beats; snares join on the other two from the fifth
            // bar.
            if (beat % 2 == 0) {
                Instruments::Kick(mix, at, full ? 0.55f : 0.4f);
            } else if (full) {
                Instruments::Snare(mix, at, 0.16f, seed++);
            }
        }
        for (int e = 0; e < 8; ++e) {
            Instruments::HiHat(mix, start + e * eighth, e % 2 == 1 ? 0.07f : 0.04f, 0.3f, seed++);
        }
    }
}

SampleBuffer MusicTrack::Render() {
    const int rate = SoundRecipes::Rate;
    SampleBuffer mix(rate, 2, 2 * LoopSeconds);
    SampleBuffer lead(rate, 2, 2 * LoopSeconds);
    Arrange(mix, lead, 0);
    Arrange(mix, lead, LoopSeconds);
    // A delay of 0.375 s is three sixteenths. Echoing before the cut lets repeats from the end of
    // the first pass reach the start of the second.
    Mastering::Echo(lead, BeatSeconds * 0.75, 0.35f, 0.3f);

    SampleBuffer loop(rate, 2, LoopSeconds);
    // Both mixes hold 64 s, so the copy starts 32 s in, at frame 1411200.
    const size_t first = mix.Frames() - loop.Frames();
    for (size_t i = 0; i < loop.Frames(); ++i) {
        for (int c = 0; c < 2; ++c) {
            loop.At(i, c) = mix.At(first + i, c) + lead.At(first + i, c);
        }
    }
    // Saturation shifts the peak, so Normalise comes after it. There is no edge fade, as that
    // would put a dip at the loop point.
    Mastering::Saturate(loop, 1.2f);
    Mastering::Normalise(loop, 0.85f);
    return loop;
}

} // namespace SoundBaker
