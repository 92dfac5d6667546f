/*
 * Copies a toggle's state into an image's sprite. The toggle and image are looked up once in
 * Awake; after that a value change, Start and OnEnable all lead to UpdateSprite, which reads the
 * state afresh.
 */
#include "quickprototyping/ImageToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "quickprototyping/ToggleClicks.h"

namespace QuickPrototyping::UI {

void ImageToggle::Reflect(Platform::Fields& f) {
    f("_targetImage", _targetImage);
    f("_onSprite", _onSprite);
    f("_offSprite", _offSprite);
}

void ImageToggle::Awake() {
    _toggle = ToggleClicks::Fetch(*this);
    // An image set in content wins; the object's own is only a fallback.
    if (!_targetImage) {
        _targetImage = GetComponent<Platform::UiImage>();
    }
}

void ImageToggle::Start() {
    UpdateSprite();
}

void ImageToggle::OnEnable() {
    if (Platform::Toggle* toggle = _toggle.Get()) {
        toggle->OnValueChanged().Subscribe(this, &ImageToggle::OnValueChanged);
    }
    // Changes made while disabled were not heard, so the picture is caught up here.
    UpdateSprite();
}

void ImageToggle::OnDisable() {
    if (Platform::Toggle* toggle = _toggle.Get()) {
        toggle->OnValueChanged().Unsubscribe(this, &ImageToggle::OnValueChanged);
    }
}

void ImageToggle::OnValueChanged(bool) {
    UpdateSprite();
}

void ImageToggle::UpdateSprite() {
    Platform::UiImage* image = _targetImage.Get();
    Platform::Toggle* toggle = _toggle.Get();
    if (image == nullptr || toggle == nullptr) {
        return;
    }
    image->SetSprite(toggle->IsOn() ? _onSprite : _offSprite);
}

} // namespace QuickPrototyping::UI
