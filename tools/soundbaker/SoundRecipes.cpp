/*
 * Synthesises each sound effect into a mono buffer and lists them all, with the music, in one
 * table of file names and functions. A typical recipe creates its oscillators, filters and noise
 * once, then loops over the frames, shaping each layer with its own decay before adding the sum.
 * These generators keep phase and filter state, so they must live outside the loop. Finish then
 * fades the edges and sets the peak, so the gains inside a recipe only balance its layers. Noise
 * seeds are constants, which keeps the output repeatable.
 */
#include "tools/soundbaker/SoundRecipes.h"

#include "tools/soundbaker/Filter.h"
#include "tools/soundbaker/Instruments.h"
#include "tools/soundbaker/Mastering.h"
#include "tools/soundbaker/MusicTrack.h"
#include "tools/soundbaker/Noise.h"
#include "tools/soundbaker/Oscillator.h"

#include <cmath>

namespace SoundBaker {

namespace {
using Shape = Oscillator::Shape;

// Exponential glide from `from` to `to` over `time` seconds, holding `to` after.
double Glide(double from, double to, double t, double time) {
    // Equal times give equal pitch ratios: halfway from 900 to 1800 is about 1273, not 1350. Both
    // ends must be nonzero and share a sign, and time must be positive.
    double x = std::min(1.0, t / time);
    return from * std::pow(to / from, x);
}

// Fading comes first because it can lower the loudest sample; Normalise then measures what is
// left. The default fade is 10 ms.
SampleBuffer Finish(SampleBuffer b, float peak, double fadeOut = 0.01) {
    Mastering::FadeEdges(b, 0.001, fadeOut);
    Mastering::Normalise(b, peak);
    return b;
}
} // namespace

const std::vector<SoundRecipes::Recipe>& SoundRecipes::All() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Recipe> recipes = {
        {"click.wav", &Click},         {"lose.wav", &Lose},
        {"heal.wav", &Heal},           {"experience.wav", &Experience},
        {"explosion.wav", &Explosion}, {"enemy_hit.wav", &EnemyHit},
        {"panel.wav", &Panel},         {"throw.wav", &Throw},
        {"beam.wav", &Beam},           {"music.wav", &MusicTrack::Render},
    };
    return recipes;
}

SampleBuffer SoundRecipes::Click() {
    SampleBuffer b(Rate, 1, 0.06);
    Oscillator tone(Shape::Sine, Rate);
    Oscillator body(Shape::Triangle, Rate);
    Noise noise(11);
    Filter high(Filter::Mode::HighPass, Rate);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        // The noise tick dies in a few milliseconds, ahead of the knock and the pip, so the ear
        // gets a sharp edge first and a pitch after it.
        float tick = high.Process(noise.Next(), 3000) * static_cast<float>(std::exp(-t / 0.0015));
        float pip = tone.Next(Glide(2400, 1700, t, 0.02)) * static_cast<float>(std::exp(-t / 0.009));
        float knock = body.Next(520) * static_cast<float>(std::exp(-t / 0.006)) * 0.4f;
        b.Add(i, tick * 0.5f + pip * 0.6f + knock);
    }
    return Finish(b, 0.8f, 0.005);
}

SampleBuffer SoundRecipes::Lose() {
    // Four falling semitones, the last one held and wobbling: the classic "too bad".
    SampleBuffer b(Rate, 1, 2.2);
    Timbre lead;
    lead.shape = Shape::Square;
    lead.envelope = Envelope(0.01, 0.25, 0.75, 0.12);
    lead.cutoff = 2200;
    lead.sub = 0.35;
    const double notes[] = {67, 66, 65, 64}; // G4 F#4 F4 E4
    double t = 0;
    for (int n = 0; n < 4; ++n) {
        bool last = n == 3;
        // A fresh copy per note keeps the last note's changes away from the shared lead timbre.
        Timbre timbre = lead;
        if (last) {
            timbre.vibratoDepth = 0.45;
            timbre.vibratoRate = 5.0;
            timbre.vibratoDelay = 0.1;
            timbre.envelope = Envelope(0.01, 0.8, 0.55, 0.35);
        }
        // Short notes leave a gap inside the 0.32 s step. The last starts at 0.96 s and is held to
        // 2.06 s, just inside the 2.2 s buffer.
        double held = last ? 1.1 : 0.26;
        Instruments::Note(b, t, held, Instruments::MidiToHz(notes[n]), 0.5f, 0, timbre);
        // The lower octave keeps the plain timbre, so it stays steady under the wobbling last
        // note.
        Instruments::Note(b, t, held, Instruments::MidiToHz(notes[n] - 12), 0.25f, 0, lead);
        t += 0.32;
    }
    return Finish(b, 0.85f, 0.05);
}

SampleBuffer SoundRecipes::Heal() {
    // A rising major arpeggio of bells; the inharmonic partials make it shimmer.
    SampleBuffer b(Rate, 1, 1.3);
    const double notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int n = 0; n < 4; ++n) {
        double start = n * 0.075;
        // The added 12 raises the listed notes an octave, so 72 sounds at about 1047 Hz. Even the
        // highest partial, 5.4 times 2093 Hz, stays below half the rate.
        double f = Instruments::MidiToHz(notes[n] + 12);
        Oscillator p1(Shape::Sine, Rate), p2(Shape::Sine, Rate), p3(Shape::Sine, Rate);
        size_t first = static_cast<size_t>(start * Rate);
        // Each bell runs to the end of the buffer, so the four ring over one another.
        for (size_t i = 0; first + i < b.Frames(); ++i) {
            double t = static_cast<double>(i) / Rate;
            double attack = std::min(1.0, t / 0.003);
            // Higher partials fade faster, so a bell starts bright and settles into a pure tone.
            float v = p1.Next(f) * static_cast<float>(std::exp(-t / 0.35)) +
                      p2.Next(f * 2.76) * 0.35f * static_cast<float>(std::exp(-t / 0.12)) +
                      p3.Next(f * 5.4) * 0.15f * static_cast<float>(std::exp(-t / 0.05));
            b.Add(first + i, v * static_cast<float>(attack) * 0.3f);
        }
    }
    return Finish(b, 0.8f, 0.1);
}

SampleBuffer SoundRecipes::Experience() {
    // A short upward chirp; the game varies its pitch, so it stays simple.
    SampleBuffer b(Rate, 1, 0.14);
    Oscillator tone(Shape::Sine, Rate);
    Oscillator octave(Shape::Triangle, Rate);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        // The pitch climbs an octave in 50 ms and then holds while the envelope dies away.
        double f = Glide(900, 1800, t, 0.05);
        float env = static_cast<float>(std::min(1.0, t / 0.004) * std::exp(-t / 0.045));
        b.Add(i, (tone.Next(f) + octave.Next(f * 2) * 0.25f) * env);
    }
    return Finish(b, 0.75f, 0.02);
}

SampleBuffer SoundRecipes::Explosion() {
    SampleBuffer b(Rate, 1, 1.5);
    Noise noise(2024);
    Filter low(Filter::Mode::LowPass, Rate, 0.9);
    Filter rumble(Filter::Mode::LowPass, Rate, 0.6);
    Oscillator thump(Shape::Sine, Rate);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        // One noise value feeds both filters, so crack and roar come from the same burst.
        float n = noise.Next();
        float crack =
            low.Process(n, 150 + 5000 * std::exp(-t / 0.12)) * static_cast<float>(std::exp(-t / 0.35));
        float roar = rumble.Process(n, 220) * static_cast<float>(std::exp(-t / 0.6)) * 2.5f;
        float boom = thump.Next(Glide(95, 32, t, 0.4)) * static_cast<float>(std::exp(-t / 0.28));
        float attack = static_cast<float>(std::min(1.0, t / 0.002));
        b.Add(i, (crack * 1.2f + roar + boom * 0.9f) * attack);
    }
    // Setting the peak to 1 first gives the saturation a known input level; otherwise its strength
    // would change with the layer gains above.
    Mastering::Normalise(b, 1.0f);
    Mastering::Saturate(b, 1.8f);
    return Finish(b, 0.9f, 0.2);
}

SampleBuffer SoundRecipes::EnemyHit() {
    SampleBuffer b(Rate, 1, 0.17);
    Noise noise(77);
    Filter band(Filter::Mode::BandPass, Rate, 1.2);
    Filter low(Filter::Mode::LowPass, Rate, 0.7);
    Oscillator square(Shape::Square, Rate);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        float smack = band.Process(noise.Next(), 1500) * static_cast<float>(std::exp(-t / 0.018)) * 2.0f;
        // The square drops from 330 to 110 Hz in 80 ms and outlasts the noise, so the smack gives
        // way to a thud.
        float punch = low.Process(square.Next(Glide(330, 110, t, 0.08)), 2500) *
                      static_cast<float>(std::exp(-t / 0.045));
        b.Add(i, smack + punch * 0.7f);
    }
    return Finish(b, 0.85f, 0.03);
}

SampleBuffer SoundRecipes::Panel() {
    // Air rushing past: noise through a band that sweeps upwards and swells.
    const double length = 0.5;
    SampleBuffer b(Rate, 1, length);
    Noise noise(303);
    Filter band(Filter::Mode::BandPass, Rate, 1.6);
    Oscillator swell(Shape::Sine, Rate);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double x = t / length;
        // The power 0.7 moves the swell's peak forward to about 0.19 s of the 0.5 s. Squaring the
        // sine softens both ends, which fall to zero.
        float env = static_cast<float>(std::pow(std::sin(M_PI * std::pow(x, 0.7)), 2.0));
        // The sweep reaches 3800 Hz at 0.4 s and holds there while the sound fades.
        float air = band.Process(noise.Next(), Glide(350, 3800, t, length * 0.8));
        float tone = swell.Next(Glide(220, 660, t, length)) * 0.12f;
        b.Add(i, (air * 1.5f + tone) * env);
    }
    return Finish(b, 0.7f, 0.02);
}

SampleBuffer SoundRecipes::Throw() {
    const double length = 0.32;
    SampleBuffer b(Rate, 1, length);
    Noise noise(404);
    Filter band(Filter::Mode::BandPass, Rate, 2.0);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        float env = static_cast<float>(std::min(1.0, t / 0.03) * std::exp(-t / 0.09));
        // The band falls over the whole length, the reverse of the sweep in Panel.
        b.Add(i, band.Process(noise.Next(), Glide(2600, 500, t, length)) * env);
    }
    return Finish(b, 0.75f, 0.03);
}

SampleBuffer SoundRecipes::Beam() {
    // A buzzing hum with a slow filter wobble and a fast shimmer of tremolo.
    const double length = 1.6;
    SampleBuffer b(Rate, 1, length);
    // The saws run 0.8 Hz apart and start half a cycle out, so they drift slowly in and out of
    // phase.
    Oscillator saw1(Shape::Saw, Rate), saw2(Shape::Saw, Rate, 0.5), high(Shape::Square, Rate);
    Filter low(Filter::Mode::LowPass, Rate, 2.0);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double wobble = 0.5 + 0.5 * std::sin(2.0 * M_PI * 3.0 * t);
        float raw = saw1.Next(110) + saw2.Next(110.8) + high.Next(220.4) * 0.3f;
        // The wobble moves between 0 and 1 three times a second, taking the cutoff from 500 to
        // 1400 Hz.
        float hum = low.Process(raw, 500 + 900 * wobble);
        float tremolo = static_cast<float>(0.85 + 0.15 * std::sin(2.0 * M_PI * 14.0 * t));
        // Fades in over 50 ms and out over the last 0.25 s; t stays below length, so the level
        // never goes negative.
        float env = static_cast<float>(std::min(1.0, t / 0.05) * std::min(1.0, (length - t) / 0.25));
        b.Add(i, hum * tremolo * env);
    }
    return Finish(b, 0.8f, 0.01);
}

} // namespace SoundBaker
