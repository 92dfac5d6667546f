#pragma once

#include "platform/core/Behaviour.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Restarts every interface animation on its own object from its current pose.
class BaseAnimationTrigger : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "BaseAnimationTrigger";
    ~BaseAnimationTrigger() override = default;

protected:
    void OnTrigger();
};

} // namespace QuickPrototyping::UI
