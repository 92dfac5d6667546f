/*
 * Plays the authored clip through the shared audio stream on each click heard while enabled.
 * Volume and pitch are read at the click, so later changes to them count.
 */
#include "quickprototyping/SfxButton.h"

#include "appcore/audio/AudioStream.h"
#include "platform/reflect/Fields.h"

namespace QuickPrototyping::UI {

void SfxButton::Reflect(Platform::Fields& f) {
    f("_audioClip", _audioClip);
    f("_volume", _volume);
    f("_pitch", _pitch);
}

void SfxButton::Awake() {
    _button.Fetch(*this);
}

void SfxButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void SfxButton::OnDisable() {
    _button.Detach();
}

void SfxButton::OnClick() {
    AppCore::AudioStream::Play(_audioClip, {.volume = _volume, .pitch = _pitch});
}

} // namespace QuickPrototyping::UI
