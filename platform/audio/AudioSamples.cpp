/*
 * Compares a clip's samples with a float vector by exact value, so 16-bit samples match only their
 * converted floats.
 */
#include "platform/audio/AudioSamples.h"

namespace Platform {

bool AudioSamples::operator==(const std::vector<float>& other) const {
    if (other.size() != _count) {
        return false;
    }
    for (size_t i = 0; i < _count; ++i) {
        if ((*this)[i] != other[i]) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
