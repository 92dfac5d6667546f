#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace AudioTest {

// A clip holding one value throughout, so a mix's level can be read off any sample.
inline std::shared_ptr<Platform::AudioClip> Constant(float value, double seconds, int rate = 48000) {
    auto frames = static_cast<size_t>(seconds * rate + 0.5);
    return Platform::AudioClip::Create("constant", rate, 1, std::vector<float>(frames, value));
}

} // namespace AudioTest
