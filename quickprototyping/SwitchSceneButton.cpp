/*
 * Turns clicks on its object's button into scene changes. Awake finds the button, and the click
 * handler is attached only between OnEnable and OnDisable.
 */
#include "quickprototyping/SwitchSceneButton.h"

#include "appcore/SceneManager.h"
#include "platform/reflect/Fields.h"

namespace QuickPrototyping::UI {

void SwitchSceneButton::Reflect(Platform::Fields& f) {
    f("_sceneName", _sceneName);
    f("_async", _async);
}

void SwitchSceneButton::Awake() {
    _button.Fetch(*this);
}

void SwitchSceneButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void SwitchSceneButton::OnDisable() {
    _button.Detach();
}

// Virtual, so a derived button can change how the scene is entered while the click wiring stays
// the same. OnClick drops the returned transition.
std::shared_ptr<AppCore::ISceneTransition> SwitchSceneButton::ChangeScene(const std::string& sceneName,
                                                                          bool async) {
    return AppCore::SceneManager::Instance()->ChangeScene(sceneName, async, false);
}

void SwitchSceneButton::OnClick() {
    ChangeScene(_sceneName, _async);
}

} // namespace QuickPrototyping::UI
