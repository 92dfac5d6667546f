/*
 * Offers chainable changes to volume, pitch, mute and pause for any settings container. Each of
 * these calls wraps its change in a lambda and hands it to Apply, which gets the layer from
 * LayerOf, runs the lambda on it and returns the container. The lambdas may capture arguments by
 * reference because Apply runs them before it returns.
 */
#pragma once

#include "appcore/audio/AudioSettingsLayer.h"
#include "appcore/audio/IAudioSettingsContainer.h"

#include <functional>
#include <type_traits>

namespace AppCore {

// Changes any container's layer and hands the container back, so calls chain:
//   AudioContainerExtensions::SetVolume(AudioSettingsManager::Instance(), 0.5f);
// A missing container is reported with a warning and passed on as null.
class AudioContainerExtensions {
public:
    using TweenCallback = std::function<void(Platform::Tween)>;

    // Also ends a running volume glide, as the layer's SetVolume does; SetMute and SetPause leave
    // glides running.
    template <class C> static C* SetVolume(C* container, float volume) {
        return Apply(container, [&](AudioSettingsLayer& l) { l.SetVolume(volume); });
    }
    template <class C> static C* SetPitch(C* container, float pitch) {
        return Apply(container, [&](AudioSettingsLayer& l) { l.SetPitch(pitch); });
    }
    template <class C> static C* SetMute(C* container, bool mute) {
        return Apply(container, [&](AudioSettingsLayer& l) { l.SetMute(mute); });
    }
    template <class C> static C* SetPause(C* container, bool pause) {
        return Apply(container, [&](AudioSettingsLayer& l) { l.SetPause(pause); });
    }
    template <class C>
    static C* TweenVolume(C* container, float volume, float duration, const TweenCallback& callback = {}) {
        return Apply(container, [&](AudioSettingsLayer& l) {
            Platform::Tween tween = l.TweenVolume(volume, duration);
            // The callback is the caller's way to the tween, since the method returns the
            // container. It is not called when there is no layer.
            if (callback) {
                callback(tween);
            }
        });
    }
    template <class C> static C* StopVolumeTween(C* container) {
        return Apply(container, [](AudioSettingsLayer& l) { l.StopVolumeTween(); });
    }
    template <class C>
    static C* TweenPitch(C* container, float pitch, float duration, const TweenCallback& callback = {}) {
        return Apply(container, [&](AudioSettingsLayer& l) {
            Platform::Tween tween = l.TweenPitch(pitch, duration, Platform::Ease::Unset);
            if (callback) {
                callback(tween);
            }
        });
    }
    template <class C> static C* StopPitchTween(C* container) {
        return Apply(container, [](AudioSettingsLayer& l) { l.StopPitchTween(); });
    }

    // The writable layer of a container; null, with the warning, when there is none.
    static AudioSettingsLayer* LayerOf(IAudioSettingsContainer* container);

private:
    // Returning C* lets a chain go on with the caller's own class instead of the bare interface.
    // Null also comes back for a container without a writable layer, so each later call in that
    // chain warns again.
    template <class C, class F> static C* Apply(C* container, F&& change) {
        static_assert(std::is_convertible_v<C*, IAudioSettingsContainer*>, "not a settings container");
        AudioSettingsLayer* layer = LayerOf(container);
        if (layer == nullptr) {
            return nullptr;
        }
        change(*layer);
        return container;
    }
};

} // namespace AppCore
