/*
 * Wires a button click to the application's quit call, with the listener in place only between
 * OnEnable and OnDisable.
 */
#include "quickprototyping/QuitButton.h"

#include "platform/reflect/Fields.h"
#include "platform/services/Application.h"

namespace QuickPrototyping::UI {

// There is nothing to author.
void QuitButton::Reflect(Platform::Fields&) {}

void QuitButton::Awake() {
    _button.Fetch(*this);
}

void QuitButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void QuitButton::OnDisable() {
    _button.Detach();
}

void QuitButton::OnClick() {
    Platform::Application::Quit();
}

} // namespace QuickPrototyping::UI
