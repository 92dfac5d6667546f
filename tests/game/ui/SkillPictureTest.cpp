// The upgrade panel's pictures are rendered from each skill's picture object while the
// skill is still untaken, so below an inactive object: the picture must show the model,
// and taking it must leave the skill asleep and the picture where it was authored.
#include "game/skills/SkillBase.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "tests/game/GameTestKit.h"
#include "tests/platform/GlWindowTest.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The test body finds manager still null when SetUp stopped early, which is how it tells that
// there is no window to render with.
class SkillPictureTest : public GlWindowTest {
protected:
    void SetUp() override {
        // A skip or failure inside OpenWindow leaves just the lambda that raised it, so SetUp has
        // to return by itself before it builds anything.
        if (!OpenWindow(64, 64)) {
            return;
        }
        SceneObject* cameraObject = SceneObject::Create("PictureCamera");
        cameraObject->SetActive(false);
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0, 0, 1, 1));
        manager = SceneObject::Create("Screenshots")->AddComponent<Game::SkillScreenshotsManager>();
        GameTest::Field<Ref<Camera>>(*manager, "_screenshotTargetCamera") = camera;
        // A 32 by 32 target makes pixel (16, 16) the middle of the picture, which the test reads.
        GameTest::Field<int32_t>(*manager, "_widthRenderTexture") = 32;
        GameTest::Field<int32_t>(*manager, "_heightRenderTexture") = 32;
    }
    void TearDown() override {
        // The scene goes first: its components may still hold things drawn with the renderer that
        // CloseWindow destroys.
        host.Clear();
        CloseWindow();
    }

    // An untaken skill with a green ball as its picture, 60 units up, looked at from 4 in front.
    Game::SkillBase* MakeSkill() {
        SceneObject* skillObject = SceneObject::Create("Skill");
        // Switched off before the component is added, so the skill starts out untaken and the
        // picture below it has an inactive parent.
        skillObject->SetActive(false);
        auto* skill = skillObject->AddComponent<Game::SkillBase>();
        picture = SceneObject::Create("Picture");
        picture->SetActive(false);
        picture->GetTransform()->SetParent(skillObject->GetTransform(), false);
        picture->GetTransform()->SetLocalPosition({0, 60, 0});
        auto* ball = picture->AddComponent<MeshRenderer>();
        ball->SetMesh(Mesh::Builtin("sphere"));
        auto material = std::make_shared<Material>(Color(0, 1, 0, 1), RenderMode::Opaque);
        // Unlit, so the green that is read back does not depend on any light in the scene.
        material->SetUnlit(true);
        ball->SetSharedMaterial(material);
        SceneObject* point = SceneObject::Create("PictureCameraPoint");
        point->GetTransform()->SetParent(skillObject->GetTransform(), false);
        // At the same height as the ball and 4 units towards negative z, which puts the ball in
        // the middle of the view and leaves the corners to the background.
        point->GetTransform()->SetLocalPosition({0, 60, -4});
        GameTest::Field<Ref<SceneObject>>(*skill, "ObjectForScreenshot") = picture;
        GameTest::Field<Ref<Transform>>(*skill, "ScreenshorCameraPoint") = point->GetTransform();
        return skill;
    }

    Game::SkillScreenshotsManager* manager = nullptr;
    SceneObject* picture = nullptr;
};

TEST_F(SkillPictureTest, AnUntakenSkillsPictureShowsItsModelAndLeavesItAsAuthored) {
    if (manager == nullptr) {
        return;
    }
    Game::SkillBase* skill = MakeSkill();
    std::shared_ptr<Sprite> sprite = manager->GetSpriteBySkill(skill);
    ASSERT_NE(sprite, nullptr);
    // Ball and background share no colour channel: high green with low blue means the model was
    // drawn, and the reverse means it was missed.
    Color centre = sprite->Texture()->GetPixel(16, 16);
    EXPECT_GT(centre.g, 0.8f) << "the ball, not the background";
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_GT(sprite->Texture()->GetPixel(0, 0).b, 0.8f) << "the corner shows the background";

    EXPECT_FALSE(skill->GetSceneObject()->ActiveSelf()) << "the skill was not woken";
    // Parent, active flag and local position are compared with what MakeSkill set, so a picture
    // moved or switched on for the shot must have been put back.
    EXPECT_EQ(picture->GetTransform()->Parent(), skill->GetTransform());
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_EQ(picture->GetTransform()->LocalPosition(), glm::vec3(0, 60, 0));
}

} // namespace
