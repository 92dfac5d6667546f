#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/render/Material.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Fields;

enum class ParticleShape { Sphere, Hemisphere, Cone, Point };
enum class SimulationSpace { World, Local };

template <> struct EnumNames<ParticleShape> {
    static constexpr std::array<std::pair<ParticleShape, std::string_view>, 4> values{
        {{ParticleShape::Sphere, "Sphere"},
         {ParticleShape::Hemisphere, "Hemisphere"},
         {ParticleShape::Cone, "Cone"},
         {ParticleShape::Point, "Point"}}};
};
template <> struct EnumNames<SimulationSpace> {
    static constexpr std::array<std::pair<SimulationSpace, std::string_view>, 2> values{
        {{SimulationSpace::World, "World"}, {SimulationSpace::Local, "Local"}}};
};

// The most particles one effect keeps alive, and so the most a burst can emit. A
// particle costs about fifty bytes and is simulated and drawn on the CPU every
// frame; far below this an effect is already too slow to show, while an authored
// value without a cap could ask for gigabytes.
inline constexpr int MaxParticlesLimit = 100000;

struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 10;
    void Reflect(Fields& f);
};

struct GradientKey {
    float time = 0; // 0 at birth, 1 at death
    Color color = Color::White();
    void Reflect(Fields& f);
};

// A CPU particle effect: particles are emitted at a rate and in bursts from a shape
// (dome and cone open along the object's up), fly at their start speed under
// optional gravity, change colour and size over their life and die at the end of
// it. Simulated in scaled time, so a paused game freezes its effects; drawn as
// camera-facing quads, one draw per effect.
class ParticleSystem : public Behaviour {
public:
    static constexpr std::string_view ContentName = "ParticleSystem";
    static void Bind(MethodBinder<ParticleSystem>& bind);
    struct Particle {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color = Color::White();
    };

    void Reflect(Fields& f) override;

    // Starts emitting (this effect and the ones below it); a playing effect goes on as it is.
    void Play();
    // Stops emitting; live particles play out unless `clear` is true.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Emitting, or still showing particles of the current play.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Particle positions in world space.
    glm::vec3 WorldPosition(const Particle& p) const;
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    // Runs the effect forward by `dt` seconds (the frame step calls it with the scaled frame time).
    void Simulate(float dt);

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{5, 5};
    glm::vec2 startSpeed{5, 5};
    glm::vec2 startSize{1, 1};
    Color startColor = Color::White();
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;                      // degrees, cone only
    std::vector<GradientKey> colorOverLifetime; // multiplies the start colour; empty: none
    glm::vec2 sizeOverLifetime{1, 1};           // size multiplier at birth and at death
    std::shared_ptr<Material> material;         // null: a soft round dot

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    float Uniform();
    float Between(glm::vec2 range);
    void Restart();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    std::vector<bool> _burstDone;
    uint64_t _rng = 0;
};

} // namespace Platform
