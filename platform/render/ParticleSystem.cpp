/*
 * Simulates a particle effect on the CPU and answers where each particle is, how large and in what
 * colour. Update passes the frame time to Simulate, which ages and moves living particles, then
 * fires due bursts and the steady rate through Emit and EmitOne. _emitting says whether new
 * particles are still being produced, while _playing also covers those left to die out. Particles
 * are stored in world or object space according to simulationSpace, and WorldPosition hides the
 * difference.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/ActiveList.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace Platform {

namespace {
// Effects draw from their own sequence so that adding or removing one never shifts
// the game's seeded random draws.
uint64_t g_nextSeed = 0x9E3779B97F4A7C15ull;
} // namespace

void ParticleBurst::Reflect(Fields& f) {
    f("time", time);
    f("count", count, CountLimit<MaxParticlesLimit>{});
}

void GradientKey::Reflect(Fields& f) {
    f("time", time);
    f("color", color);
}

void ParticleSystem::Reflect(Fields& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("simulationSpace", simulationSpace);
    f("maxParticles", maxParticles, CountLimit<MaxParticlesLimit>{});
    f("rateOverTime", rateOverTime);
    f("bursts", bursts);
    f("shape", shape);
    f("shapeRadius", shapeRadius);
    f("shapeAngle", shapeAngle);
    f("colorOverLifetime", colorOverLifetime);
    f("sizeOverLifetime", sizeOverLifetime);
    f("material", material);
}

void ParticleSystem::Bind(MethodBinder<ParticleSystem>& bind) {
    bind("Play", &ParticleSystem::Play);
    bind("Clear", &ParticleSystem::Clear);
    bind("Emit", &ParticleSystem::Emit);
}

float ParticleSystem::Uniform() {
    // Zero means not yet seeded. Each system takes its seed at its first draw and advances the
    // shared one, so effects do not repeat each other's sequence.
    if (_rng == 0) {
        _rng = g_nextSeed;
        g_nextSeed = g_nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    }
    // xorshift64*: small, fast and good enough for sparks.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // Keeps the top 24 bits of the product, which a float holds exactly, so the result is at least
    // 0 and always below 1.
    return static_cast<float>((_rng * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::Between(glm::vec2 range) {
    return range.x + (range.y - range.x) * Uniform();
}

void ParticleSystem::OnEnable() {
    ActiveList<ParticleSystem>::Add(this);
    // Because OnDisable clears _playing, an effect with playOnAwake starts over each time it is
    // enabled again.
    if (playOnAwake && !_playing) {
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    ActiveList<ParticleSystem>::Remove(this);
    // An effect switched off with its object comes back clean.
    _playing = _emitting = false;
    _particles.clear();
}

// Resets the clock, the fractional emission and the burst flags but leaves living particles, so a
// replay overlaps the tail of the previous one.
void ParticleSystem::Restart() {
    _playing = _emitting = true;
    _time = 0;
    _emitDebt = 0;
    _burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Play() {
    for (ParticleSystem* p : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        // A system that is still emitting keeps its place in the cycle; one that is only fading
        // out starts again.
        if (!p->_emitting) {
            p->Restart();
        }
    }
}

void ParticleSystem::Stop(bool clear) {
    for (ParticleSystem* p : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        p->_emitting = false;
        if (clear) {
            p->_particles.clear();
        }
        // Without clearing, the living particles finish their lives, and Simulate drops the flag
        // once the last has gone.
        p->_playing = !p->_particles.empty();
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the limit are discarded, not queued for later. A negative maxParticles
    // counts as 0.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(0, maxParticles); ++i) {
        EmitOne();
    }
    // Particles can be emitted by hand on a stopped system; it then counts as playing while they
    // live, though _emitting stays as it was.
    if (!_particles.empty()) {
        _playing = true;
    }
}

void ParticleSystem::EmitOne() {
    constexpr float Pi = glm::pi<float>();
    // The defaults serve the Point shape: straight up, from the object's origin.
    glm::vec3 dir(0, 1, 0);
    glm::vec3 offset(0);
    switch (shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        // A height drawn evenly from -1 to 1, with a matching ring radius, spreads directions
        // evenly over the sphere instead of crowding the poles.
        float z = Uniform() * 2 - 1, a = Uniform() * 2 * Pi, r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = glm::vec3(r * std::cos(a), z, r * std::sin(a));
        if (shape == ParticleShape::Hemisphere) {
            dir.y = std::fabs(dir.y);
        }
        // The cube root fills the volume evenly, since volume grows with the cube of the radius. A
        // draw of 0.125 lands at half the radius.
        offset = dir * shapeRadius * std::cbrt(Uniform());
        break;
    }
    case ParticleShape::Cone: {
        // The square root offsets the crowding towards the axis that an even draw would cause: a
        // draw of 0.25 gives half the angle. The same turn a is used for the offset, so particles
        // lean outwards from where they start.
        float a = Uniform() * 2 * Pi,
              spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(Uniform());
        dir = glm::vec3(std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a));
        float r = shapeRadius * std::sqrt(Uniform());
        offset = glm::vec3(r * std::cos(a), 0, r * std::sin(a));
        break;
    }
    case ParticleShape::Point:
        break;
    }
    Particle p;
    p.position = offset;
    p.velocity = dir * Between(startSpeed);
    // World-space particles are converted once, at birth, and do not follow the object afterwards.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(offset);
        p.velocity = t->TransformDirection(p.velocity);
    }
    // The floor keeps the age / lifetime divisions in ColorAt and SizeAt away from zero.
    p.lifetime = std::max(1e-3f, Between(startLifetime));
    p.size = Between(startSize);
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // The negated test turns away a NaN step as well as zero and negative ones.
    if (!(dt > 0)) {
        return;
    }
    // Age and move what is alive first, so particles born this step start where they are born.
    glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    // Gravity points down in the world, so it is turned into the object's space; particles of a
    // tilted object still fall straight down.
    if (simulationSpace == SimulationSpace::Local) {
        gravity = GetTransform()->InverseTransformDirection(gravity);
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is processed next.
            // This avoids shifting the array but does not preserve particle order.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (_emitting) {
        // Bursts may be edited after the play began; new ones start as not yet fired.
        _burstDone.resize(bursts.size(), false);
        // Keeps the cycle above zero, as it is the divisor of fmod below.
        float cycle = std::max(duration, 1e-3f);
        float from = _time, to = _time + dt;
        for (size_t b = 0; b < bursts.size(); ++b) {
            // The window includes its start but not its end, so a burst on the border of two steps
            // belongs to the later one. One timed at or after the cycle's end never fires.
            if (!_burstDone[b] && bursts[b].time >= from && bursts[b].time < std::min(to, cycle)) {
                _burstDone[b] = true;
                Emit(bursts[b].count);
            }
        }
        // Fractions carry over between steps. At a rate of 10 and steps of 0.25 s, the debt
        // reaches 2.5, emits 2 and keeps 0.5, so the next step emits 3.
        _emitDebt += std::max(0.0f, rateOverTime) * (std::min(to, cycle) - from);
        // No frame can emit more than the effect may hold, whatever rate was authored.
        _emitDebt = std::min(_emitDebt, static_cast<float>(MaxParticlesLimit));
        int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
        _time = to;
        if (_time >= cycle) {
            if (looping) {
                _time = std::fmod(_time, cycle);
                _burstDone.assign(bursts.size(), false);
            } else {
                _emitting = false;
            }
        }
    }
    _playing = _emitting || !_particles.empty();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position
                                                     : GetTransform()->TransformPoint(p.position);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    if (colorOverLifetime.empty()) {
        return p.color;
    }
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color g = colorOverLifetime.front().color;
    // Past the last key its colour holds. Otherwise the loop stops at the first key later than t,
    // which relies on keys being in rising time order; before the first key, that key's colour
    // holds.
    if (t >= colorOverLifetime.back().time) {
        g = colorOverLifetime.back().color;
    } else {
        for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
            const GradientKey& a = colorOverLifetime[i - 1];
            const GradientKey& b = colorOverLifetime[i];
            if (t < b.time) {
                float span = b.time - a.time;
                g = t <= a.time ? a.color : Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
                break;
            }
        }
    }
    // The gradient tints the start colour, alpha included: 0.5 times 0.5 gives 0.25.
    return {p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // The x and y of sizeOverLifetime are the factors at birth and death. Size 2 with (1, 0) is
    // 1.5 after a quarter of the life.
    return p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

} // namespace Platform
