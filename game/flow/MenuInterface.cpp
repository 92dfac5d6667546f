#include "game/flow/MenuInterface.h"

#include "appcore/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/Button.h"

namespace Game {

void MenuInterface::Reflect(Platform::Fields& f) {
    f("_startButton", _startButton);
    f("_quitButton", _quitButton);
}

void MenuInterface::Awake() {
    if (Platform::Button* quit = _quitButton.Get(); quit != nullptr && !_quitOffered) {
        quit->GetSceneObject()->SetActive(false);
    }
    Platform::Button* button = _startButton.Get();
    if (button == nullptr) {
        LogError("_startButton is not set; the menu cannot start the game.");
        return;
    }
    button->OnClick().AddListener([this] { StartLevel(); }, this);
}

void MenuInterface::StartLevel() {
    // A second press while the first load runs is turned down by the scene manager,
    // which runs one transition at a time.
    AppCore::SceneManager::Instance()->ChangeScene(GameScene, true, false);
}

} // namespace Game
