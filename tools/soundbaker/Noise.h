#pragma once

#include <cstdint>

namespace SoundBaker {

// White noise from a fixed seed, so every bake writes the same bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed != 0 ? seed : 0x9e3779b9u) {}

    // Uniform in [-1, 1].
    float Next();

private:
    uint32_t _state;
};

} // namespace SoundBaker
