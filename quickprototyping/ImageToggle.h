/*
 * Declares a component that listens to a toggle between OnEnable and OnDisable and redraws from
 * the toggle's current state, keeping no copy of it.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

#include <memory>
#include <string_view>

namespace QuickPrototyping::UI {

// Shows one picture while its toggle is on and another while it is off.
class ImageToggle : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "ImageToggle";
    void Reflect(Platform::Fields& f) override;

    void UpdateSprite();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The argument is ignored here; an override that still wants the picture to follow must call
    // UpdateSprite.
    virtual void OnValueChanged(bool value);

private:
    Platform::Ref<Platform::Toggle> _toggle;
    Platform::Ref<Platform::UiImage> _targetImage;
    std::shared_ptr<Platform::Sprite> _onSprite;
    std::shared_ptr<Platform::Sprite> _offSprite;
};

} // namespace QuickPrototyping::UI
