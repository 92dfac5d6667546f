/*
 * Declares a click handler whose listener lives in the hook, held from OnEnable to OnDisable, so
 * the address is read at the moment of the click.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "quickprototyping/ButtonClickHook.h"
#include <string>
#include <string_view>

namespace QuickPrototyping::UI {

// Opens a web page in the system browser.
class OpenURLButton : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "OpenURLButton";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    ButtonClickHook _button;
    // Starting value; Reflect exposes it to content.
    std::string _url = "https://example.com/";
};

} // namespace QuickPrototyping::UI
