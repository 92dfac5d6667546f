/*
 * Steps a nonzero 32-bit xorshift state and scales each value to a float.
 */
#include "tools/soundbaker/Noise.h"

namespace SoundBaker {

float Noise::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) * (2.0f / 4294967295.0f) - 1.0f;
}

} // namespace SoundBaker
