/*
 * Turns a skill's model into a sprite by posing one shared camera, rendering into a temporary
 * texture and copying the pixels out. A request is answered from the cache when it can be;
 * otherwise GetSpriteBySkill places the camera, TakeScreenshotOf makes the model visible and
 * TakeScreenshot renders and reads back. All of this happens inside the one call, so the caller
 * gets a finished sprite. The model is put back as it was found, while the camera keeps the pose
 * and aspect of the last shot and its object ends inactive.
 */
#include "game/ui/SkillScreenshotsManager.h"

#include "game/skills/SkillBase.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {
// A picture larger than this is a typing slip, not a wish: it would cost tens of
// megabytes per skill.
constexpr int32_t MaxPictureSide = 2048;
} // namespace

void SkillScreenshotsManager::Reflect(Platform::Fields& f) {
    f("_screenshotTargetCamera", _screenshotTargetCamera);
    f("_widthRenderTexture", _widthRenderTexture);
    f("_heightRenderTexture", _heightRenderTexture);
}

std::shared_ptr<Platform::Sprite> SkillScreenshotsManager::GetSpriteBySkill(const SkillBase* skill) {
    if (skill == nullptr) {
        return nullptr;
    }
    // A stored null is a hit too: a skill that had no camera or model on its first request gets
    // null from then on, without another attempt.
    if (auto cached = _sprites.find(skill); cached != _sprites.end()) {
        return cached->second;
    }
    const std::string& name = skill->GetSceneObject()->Name();
    Platform::Camera* camera = _screenshotTargetCamera.Get();
    Platform::SceneObject* model = skill->ObjectForScreenshot();
    if (camera == nullptr || model == nullptr) {
        LogWarning(camera == nullptr
                       ? "_screenshotTargetCamera is not set; the skill '" + name + "' has no picture."
                       : "the skill '" + name +
                             "' has no ObjectForScreenshot; it is offered without a picture.");
        _sprites[skill] = nullptr;
        return nullptr;
    }
    // The camera is shared between skills, so a skill without a point of its own is shot from
    // wherever the previous one left the camera.
    if (Platform::Transform* point = skill->ScreenshorCameraPoint()) {
        Platform::Transform* view = camera->GetTransform();
        view->SetPosition(point->Position());
        view->SetRotation(point->Rotation());
    } else {
        LogWarning("the skill '" + name +
                   "' has no ScreenshorCameraPoint; its picture is taken from where the camera stands.");
    }
    std::shared_ptr<Platform::Sprite> sprite = TakeScreenshotOf(*model, *camera);
    sprite->SetName(name + "_icon");
    _sprites[skill] = sprite;
    return sprite;
}

std::shared_ptr<Platform::Sprite> SkillScreenshotsManager::TakeScreenshotOf(Platform::SceneObject& model,
                                                                            Platform::Camera& camera) const {
    // The picture hangs below its skill, which stays inactive until it is taken; showing
    // the picture alone would show nothing. It is lifted out to the top for the shot (its
    // world pose kept) and put back where it was, so the skill itself never wakes up.
    Platform::Transform* transform = model.GetTransform();
    // The place and the local pose are saved before anything moves, because detaching with the
    // world pose kept rewrites the local values.
    Platform::Transform* parent = transform->Parent();
    int sibling = transform->SiblingIndex();
    glm::vec3 position = transform->LocalPosition();
    glm::quat rotation = transform->LocalRotation();
    glm::vec3 scale = transform->LocalScale();
    bool wasActive = model.ActiveSelf();
    // The parent's whole chain counts: a parent that is switched on itself but sits under an
    // inactive ancestor still hides the model. A model at the top, or under an active parent, is
    // shot where it hangs.
    if (parent != nullptr && !parent->GetSceneObject()->ActiveInHierarchy()) {
        transform->SetParent(nullptr, true);
    }
    model.SetActive(true);
    std::shared_ptr<Platform::Sprite> sprite = TakeScreenshot(camera);
    model.SetActive(wasActive);
    // True only when the model was lifted out. The sibling index is set after the parent because
    // it counts among that parent's children, and the saved local values are written back exactly
    // instead of being recomputed from the world pose, which could add rounding errors.
    if (transform->Parent() != parent) {
        transform->SetParent(parent, false);
        transform->SetSiblingIndex(sibling);
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
        transform->SetLocalScale(scale);
    }
    return sprite;
}

std::shared_ptr<Platform::Sprite> SkillScreenshotsManager::TakeScreenshot(Platform::Camera& camera) const {
    // Zero and negative sizes become 1, so the aspect division below never divides by zero; 4096
    // becomes 2048.
    int width = std::clamp(_widthRenderTexture, 1, MaxPictureSide);
    int height = std::clamp(_heightRenderTexture, 1, MaxPictureSide);
    Platform::SceneObject* cameraObject = camera.GetSceneObject();
    cameraObject->SetActive(true);
    auto texture = std::make_shared<Platform::Texture2D>(width, height);
    // The active render texture and the camera's target are state that outlives this call, so both
    // are remembered before they are replaced.
    std::shared_ptr<Platform::RenderTexture> previous = Platform::RenderTexture::Active();
    std::shared_ptr<Platform::RenderTexture> previousTarget = camera.TargetTexture();
    auto target = std::make_shared<Platform::RenderTexture>(width, height);
    // The aspect must match the texture or the model comes out stretched: 1024 by 512 gives 2.
    camera.SetAspect(static_cast<float>(width) / static_cast<float>(height));
    camera.SetTargetTexture(target);
    camera.Render();
    // The read-back works on the active render texture, so the target is made active after the
    // render and before ReadPixels.
    Platform::RenderTexture::SetActive(target);
    texture->ReadPixels(0, 0, width, height, 0, 0);
    texture->Apply();
    // Both go back before the local target goes out of scope, so neither is left on this shot's
    // texture.
    camera.SetTargetTexture(previousTarget);
    Platform::RenderTexture::SetActive(previous);
    cameraObject->SetActive(false);
    return Platform::Sprite::Create(texture);
}

} // namespace Game
