#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace Platform {
class Camera;
class Fields;
class Sprite;
} // namespace Platform

namespace Game {

class SkillBase;

// Renders each skill's model once, from the skill's own camera point, into a picture
// that the upgrade buttons and the inventory show for the rest of the scene.
class SkillScreenshotsManager : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SkillScreenshotsManager";

    // The skill's picture, rendered the first time it is asked for. Null, with a
    // warning once per skill, when there is no camera or the skill has nothing to show.
    std::shared_ptr<Platform::Sprite> GetSpriteBySkill(const SkillBase* skill);

    void Reflect(Platform::Fields& f) override;

private:
    std::shared_ptr<Platform::Sprite> TakeScreenshotOf(Platform::SceneObject& model,
                                                       Platform::Camera& camera) const;
    std::shared_ptr<Platform::Sprite> TakeScreenshot(Platform::Camera& camera) const;

    Platform::Ref<Platform::Camera> _screenshotTargetCamera;
    int32_t _widthRenderTexture = 512;
    int32_t _heightRenderTexture = 512;
    // A skill missing its picture stays in the cache as null, so it warns once.
    std::map<const SkillBase*, std::shared_ptr<Platform::Sprite>> _sprites;
};

} // namespace Game
