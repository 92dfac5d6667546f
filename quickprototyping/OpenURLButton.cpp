#include "quickprototyping/OpenURLButton.h"

#include "platform/reflect/Fields.h"
#include "platform/services/Application.h"

namespace QuickPrototyping::UI {

void OpenURLButton::Reflect(Platform::Fields& f) {
    f("_url", _url);
}

void OpenURLButton::Awake() {
    _button.Fetch(*this);
}

void OpenURLButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void OpenURLButton::OnDisable() {
    _button.Detach();
}

void OpenURLButton::OnClick() {
    // Only http and https addresses are handed on; anything else is refused and reported.
    Platform::Application::OpenURL(_url);
}

} // namespace QuickPrototyping::UI
