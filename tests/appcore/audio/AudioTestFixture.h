#pragma once

#include "../AppCoreFixture.h"

#include "appcore/audio/AppCoreAudioTypes.h"
#include "appcore/audio/AudioGroupManager.h"
#include "appcore/audio/AudioSettingsManager.h"
#include "appcore/audio/AudioStream.h"
#include "appcore/audio/AudioStreamManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace AppCoreTests {

// A launch with the audio services and the null output, which plays in step with
// the frames so a clip ends on a known frame.
class AudioFixture : public AppCoreFixture {
protected:
    static constexpr double Dt = 1.0 / 60;

    AudioFixture() { AppCore::AppCoreAudioTypes::Register(); }

    // Creates the three audio services in start-up's order.
    void StartServices() {
        Platform::SceneObject::Create("AudioGroupManager")->AddComponent<AppCore::AudioGroupManager>();
        Platform::SceneObject::Create("AudioSettingsManager")->AddComponent<AppCore::AudioSettingsManager>();
        Platform::SceneObject::Create("AudioStreamManager")->AddComponent<AppCore::AudioStreamManager>();
    }

    // The app closed and opened again: services gone, preferences read back from the file.
    void Relaunch() {
        host.Clear();
        Platform::Preferences::Reload();
        StartServices();
    }

    static std::shared_ptr<Platform::AudioClip> Clip(const std::string& name, double seconds,
                                                     float level = 0.5f) {
        auto frames = static_cast<size_t>(seconds * Platform::NullAudioDevice::DefaultRate + 0.5);
        return Platform::AudioClip::Create(name, Platform::NullAudioDevice::DefaultRate, 1,
                                           std::vector<float>(frames, level));
    }

    static AppCore::AudioSettingsLayer& Master() {
        return dynamic_cast<AppCore::AudioSettingsLayer&>(
            AppCore::AudioSettingsManager::Instance()->Settings());
    }
    static std::shared_ptr<AppCore::IAudioGroup> DefaultGroup() {
        return AppCore::AudioGroupManager::Instance()->DefaultGroup();
    }
    static std::shared_ptr<AppCore::IAudioGroup> MusicGroup() {
        return AppCore::AudioGroupManager::Instance()->MusicGroup();
    }
    static AppCore::Pooling::Pool* StreamPool() {
        return dynamic_cast<AppCore::AudioStreamManager*>(AppCore::AudioStreamManager::Instance())
            ->StreamPool();
    }
    static bool IsIdleInPool(AppCore::IAudioStream* stream) {
        auto* s = dynamic_cast<AppCore::AudioStream*>(stream);
        return s != nullptr && !s->GetSceneObject()->ActiveSelf() &&
               s->GetSceneObject()->GetTransform()->Parent() == StreamPool()->GetTransform();
    }

    // The mixed output's loudest sample of the last frame.
    float OutputPeak() {
        float peak = 0;
        for (float s : dynamic_cast<Platform::NullAudioDevice&>(audio.Device()).LastOutput()) {
            peak = std::max(peak, std::fabs(s));
        }
        return peak;
    }

    Platform::AudioSystem audio; // null output, rendering
};

} // namespace AppCoreTests
