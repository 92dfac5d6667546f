#pragma once

#include "appcore/ISceneTransition.h"
#include "quickprototyping/BaseAnimationTrigger.h"
#include "quickprototyping/ButtonClickHook.h"

#include <memory>
#include <string>
#include <string_view>

namespace QuickPrototyping::UI {

// Changes to an authored scene on every click.
class SwitchSceneButton : public BaseAnimationTrigger {
public:
    static constexpr std::string_view ContentName = "SwitchSceneButton";
    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Through the scene manager, activating the scene as soon as it is loaded.
    virtual std::shared_ptr<AppCore::ISceneTransition> ChangeScene(const std::string& sceneName, bool async);

private:
    void OnClick();

    ButtonClickHook _button;
    std::string _sceneName;
    bool _async = true;
};

} // namespace QuickPrototyping::UI
