/*
 * Declares a button component with no settings of its own; its one piece of state is the click
 * hook that OnEnable fills and OnDisable empties.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "quickprototyping/ButtonClickHook.h"

#include <string_view>

namespace QuickPrototyping::UI {

// Ends the program after the current frame.
class QuitButton : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "QuitButton";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    ButtonClickHook _button;
};

} // namespace QuickPrototyping::UI
