#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace Platform {

// Seeded source of the game's randomness; a run with the same seed draws the same values.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed() { return _seed; }
    // Integer from [min, max): the upper bound is excluded. Returns min when the range is empty.
    static int Range(int min, int max);
    // Float from [min, max]: both ends can be drawn.
    static float Range(float min, float max);
    // Float from [0, 1], both ends included.
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();

private:
    static std::mt19937 EngineFor(uint64_t seed) {
        std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
        return std::mt19937(seq);
    }
    // Unseeded runs draw exactly what Seed(0) would, so CurrentSeed() always replays them.
    static inline uint64_t _seed = 0;
    static inline std::mt19937 _engine = EngineFor(0);
};

} // namespace Platform
