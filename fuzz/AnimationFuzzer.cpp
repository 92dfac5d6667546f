// Animation clips and sets as their readers get them from content: the same JSON is
// read as a clip and as a set (whose clips load from the game's baked animations), and
// a clip that is accepted is sampled across its length.
#include "fuzz/FuzzEnvironment.h"

#include "platform/animation/AnimationClipReader.h"
#include "platform/animation/AnimationSetReader.h"
#include "platform/content/AssetLibrary.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Prepare();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0; // the readers only ever see parsed JSON
    }
    Platform::ContentReport clipReport("animations/fuzz.clip.json");
    if (auto clip = Platform::AnimationClipReader::Read(doc, clipReport)) {
        // Samples must stay finite wherever an accepted clip is played, past its ends too.
        for (int step = -1; step <= 9; ++step) {
            float time = clip->LocalTime(clip->Length() * static_cast<float>(step) / 8.0f);
            for (const auto& track : clip->Tracks()) {
                if (!track.rotation.empty()) {
                    glm::quat q = Platform::AnimationClip::SampleRotation(track.rotation, time);
                    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
                        !std::isfinite(q.z)) {
                        std::abort();
                    }
                }
                if (!track.position.empty()) {
                    glm::vec3 p = Platform::AnimationClip::SamplePosition(track.position, time);
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                        std::abort();
                    }
                }
            }
        }
    }
    Platform::ContentReport setReport("animations/fuzz.set.json");
    Platform::AnimationSetReader::Read(doc, setReport);
    return 0;
}
