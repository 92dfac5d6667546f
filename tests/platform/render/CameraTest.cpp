/*
 * Checks how a camera turns world points into viewport and screen positions and viewport points
 * into rays, which aspect it uses, and which camera counts as the main one. SetUp sizes the screen
 * to 540 x 960 before making the camera, because the expected aspect and pixel positions come from
 * that size. A fresh SceneHost is built for each test, which then adds what it needs to the one
 * fixture camera.
 */
#include "platform/render/Camera.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The game's view: high behind the origin, looking down at it, portrait screen.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        auto* o = SceneObject::Create("Camera");
        o->GetTransform()->SetPosition({0, 10, -10});
        o->GetTransform()->LookAt(glm::vec3(0));
        camera = o->AddComponent<Camera>();
    }
    SceneHost host;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToViewportTable) {
    const Transform* t = camera->GetTransform();
    const float d = 10;
    // Half the height and width of the view at d units ahead: the tangent of half the vertical
    // field of view times d, then scaled by 540 / 960 = 0.5625. Points built from these land on
    // the viewport's edges.
    const float halfH = std::tan(glm::radians(camera->FieldOfView()) / 2) * d;
    const float halfW = halfH * 540.0f / 960.0f;
    glm::vec3 ahead = t->Position() + t->Forward() * d;
    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec3 expected;
    };
    // x and y run from 0 to 1 across the view without clamping, so twice halfW gives 0.5 + 2 * 0.5
    // = 1.5. z is the signed distance along the view direction: sqrt(100 + 100) for the origin,
    // negative behind the camera.
    const Case cases[] = {
        {"centre", glm::vec3(0), {0.5f, 0.5f, std::sqrt(200.0f)}},
        {"right edge", ahead + t->Right() * halfW, {1, 0.5f, d}},
        {"left edge", ahead - t->Right() * halfW, {0, 0.5f, d}},
        {"top edge", ahead + t->Up() * halfH, {0.5f, 1, d}},
        {"bottom-left corner", ahead - t->Right() * halfW - t->Up() * halfH, {0, 0, d}},
        {"beyond the right edge", ahead + t->Right() * (2 * halfW), {1.5f, 0.5f, d}},
        {"straight behind", t->Position() - t->Forward() * 5.0f, {0.5f, 0.5f, -5}},
        // Behind the camera the picture is mirrored: a point to the right lands left.
        {"behind and to the right", t->Position() - t->Forward() * d + t->Right() * halfW, {0, 0.5f, -d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
    }
}

TEST_F(CameraTest, WorldAxesShowTheRightWayRound) {
    glm::vec3 right = camera->WorldToViewportPoint({1, 0, 0});
    // The camera looks down at 45 degrees, so its up direction leans towards +z and a ground point
    // further that way projects higher.
    glm::vec3 far = camera->WorldToViewportPoint({0, 0, 1});
    EXPECT_GT(right.x, 0.5f) << "+x is on the right of the screen";
    EXPECT_NEAR(right.y, 0.5f, 0.02f);
    EXPECT_GT(far.y, 0.5f) << "+z (away from the camera) is higher on the screen";
    EXPECT_NEAR(camera->WorldToScreenPoint(glm::vec3(0)).x, 270, 1e-2f);
}

TEST_F(CameraTest, ViewportRayRoundTrip) {
    for (glm::vec2 v : {glm::vec2(0.5f, 0.5f), glm::vec2(0.1f, 0.9f), glm::vec2(1, 0)}) {
        CameraRay ray = camera->ViewportPointToRay(v);
        // Every positive distance along the ray should project back to the same viewport point; 7
        // is one sample.
        glm::vec3 back = camera->WorldToViewportPoint(ray.GetPoint(7));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    }
    CameraRay centre = camera->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::dot(centre.direction, camera->GetTransform()->Forward()), 1, 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheTargetUnlessSet) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
    camera->SetTargetTexture(std::make_shared<RenderTexture>(256, 512));
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    EXPECT_EQ(camera->PixelWidth(), 256);
    camera->SetAspect(2);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    camera->SetAspect(-1);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2) << "a nonsense aspect is ignored";
    // Dropping the override goes back to the texture's 256 / 512, not to the screen's 0.5625.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledScreenCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    auto* second = SceneObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    EXPECT_EQ(Camera::Main(), second) << "a camera drawing into a texture is not the main one";
    // The first camera still draws into its texture, so with the second inactive none qualifies.
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
