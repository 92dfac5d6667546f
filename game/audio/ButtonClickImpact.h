#pragma once

#include "platform/core/Behaviour.h"
#include "platform/reflect/MethodBinder.h"
#include <string_view>

namespace Game {

// Gives the button on its object a haptic tap and the click sound.
class ButtonClickImpact : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "ButtonClickImpact";
    static void Bind(Platform::MethodBinder<ButtonClickImpact>& bind);
    void Play();

protected:
    void Awake() override;
};

} // namespace Game
