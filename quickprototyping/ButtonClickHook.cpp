/*
 * Keeps at most one click listener on a button: Attach stores the token it is given, and Detach
 * uses that token to take the same listener out again.
 */
#include "quickprototyping/ButtonClickHook.h"

#include "platform/core/SceneObject.h"

#include <utility>

namespace QuickPrototyping::UI {

void ButtonClickHook::Fetch(const Platform::Component& owner) {
    _button = owner.GetComponent<Platform::Button>();
    if (!_button) {
        owner.LogError("its object has no Button; it never hears a click.");
    }
}

void ButtonClickHook::Attach(std::function<void()> onClick, const Platform::Object* owner) {
    // Without this a second Attach would overwrite the token, and the first listener could no
    // longer be removed.
    Detach();
    if (Platform::Button* button = _button.Get()) {
        _token = button->OnClick().AddListener(std::move(onClick), owner);
        _attached = true;
    }
}

void ButtonClickHook::Detach() {
    if (!_attached) {
        return;
    }
    _attached = false;
    if (Platform::Button* button = _button.Get()) {
        button->OnClick().RemoveListener(_token);
    }
}

} // namespace QuickPrototyping::UI
