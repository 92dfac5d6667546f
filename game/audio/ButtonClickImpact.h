#pragma once

#include "platform/core/Behaviour.h"

namespace Game {

// Gives the button on its object a haptic tap and the click sound.
class ButtonClickImpact : public Platform::Behaviour {
public:
    void Play();

protected:
    void Awake() override;
};

} // namespace Game
