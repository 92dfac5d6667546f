/*
 * Plays a clip from the pointer click, not from the toggle's value change, so a value set by code
 * makes no sound. ToggleClicks decides which clicks count.
 */
#include "quickprototyping/SfxToggle.h"

#include "appcore/audio/AudioStream.h"
#include "platform/reflect/Fields.h"
#include "quickprototyping/ToggleClicks.h"

namespace QuickPrototyping::UI {

void SfxToggle::Reflect(Platform::Fields& f) {
    f("_audioClip", _audioClip);
    f("_volume", _volume);
    f("_pitch", _pitch);
}

void SfxToggle::Awake() {
    _toggle = ToggleClicks::Fetch(*this);
}

void SfxToggle::OnPointerClick(const Platform::PointerEventData&) {
    if (ToggleClicks::Accepts(_toggle.Get())) {
        AppCore::AudioStream::Play(_audioClip, {.volume = _volume, .pitch = _pitch});
    }
}

} // namespace QuickPrototyping::UI
