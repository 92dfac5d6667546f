#pragma once

#include "game/skills/SkillInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/MethodBinder.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class Player;

// One skill of the hero. It works exactly while its object is active in the hierarchy;
// the upgrade choice is the only thing that activates it or raises its level, and each
// level-up runs the authored entry of the level it leaves. A skill without a subclass
// is valid: all its effect then lies in its entries.
class SkillBase : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SkillBase";
    static void Bind(Platform::MethodBinder<SkillBase>& bind);
    // One upgrade: the text the upgrade button shows while it is next, and what it does.
    class LevelUpActions {
    public:
        LevelUpActions() = default;
        // An array of entries grows while content loads; what moves along is the
        // authored text and calls. Listeners added by code stay with the old element.
        LevelUpActions(const LevelUpActions& other);
        LevelUpActions& operator=(const LevelUpActions& other);

        const std::string& Description() const { return _description; }
        const Platform::Callbacks& Actions() const { return _actions; }

        void Reflect(Platform::Fields& f);

    private:
        std::string _description;
        Platform::Callbacks _actions;
    };

    // Raised by Activate once the skill has taken its first level; listeners read Level.
    Platform::Event<> OnActivated;

    int32_t Level() const { return _level; }
    Platform::SceneObject* ObjectForScreenshot() const { return _objectForScreenshot.Get(); }
    Platform::Transform* ScreenshorCameraPoint() const { return _screenshorCameraPoint.Get(); }
    const SkillInfo& Info() const { return _info; }
    const std::vector<LevelUpActions>& LevelUps() const { return _levelUpActions; }

    bool IsActive() const;
    // The number of entries is the maximum level, so a skill without entries starts there.
    bool IsMaxLevel() const { return _level >= static_cast<int32_t>(_levelUpActions.size()); }

    void Activate();
    void LevelUp();
    // The description of the upgrade the next LevelUp performs; empty at the maximum level.
    std::string GetDescription() const;

    // Meant for the authored entries: they raise the stats of the current level's hero.
    void AddArmorForPlayer(int32_t armor);
    void AddMissForPlayer(float miss);
    void AddMoveSpeedForPlayer(float moveSpeed);

    void Reflect(Platform::Fields& f) override;

protected:
    virtual void OnLevelUp() {}

    // The hand a hand skill works with: the right one for a right-hand skill, the left
    // one otherwise; null without a hero or its pivot.
    Platform::Transform* HandPivotOf(const Player* hero) const;

    bool DebugEnabled() const { return _debugEnabled; }
    const glm::vec4& DebugColor() const { return _debugColor; }

private:
    int32_t _level = 0;
    Platform::Ref<Platform::SceneObject> _objectForScreenshot;
    Platform::Ref<Platform::Transform> _screenshorCameraPoint;
    SkillInfo _info;
    std::vector<LevelUpActions> _levelUpActions;
    bool _debugEnabled = false;
    glm::vec4 _debugColor{1, 0, 0, 1};
};

} // namespace Game
