/*
 * Draws small scenes through a real window and GL context, reads the pixels back and compares
 * colours at the places where known world points project. The frames come back by three routes: a
 * PNG written by Screenshot, the pixels of a RenderTexture, and the back buffer. The last test
 * pushes SDL events instead and follows them through the window into Input. The window, host and
 * renderer are inherited from GlWindowTest; a test relies on SetUp having opened the window before
 * it touches the camera.
 */
#include "tests/platform/GlWindowTest.h"

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

using namespace Platform;

namespace {

// Colour channels as fractions from 0 to 1, converted from bytes by dividing by 255.
struct Rgb {
    float r, g, b;
};

// A real window and GL renderer; skipped where no display can be opened.
class GlRenderTest : public GlWindowTest {
protected:
    // Without a window nothing else is set up and camera stays null. The 270 x 480 window has the
    // same 0.5625 aspect as a 540 x 960 screen.
    void SetUp() override {
        if (!OpenWindow(270, 480)) {
            return;
        }
        auto* o = SceneObject::Create("Camera");
        o->GetTransform()->SetPosition({0, 10, -10});
        o->GetTransform()->LookAt(glm::vec3(0));
        camera = o->AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0.1f, 0.1f, 0.1f, 1));
    }
    // The scene is emptied before the window closes, so its objects go while the window they were
    // drawn in still exists.
    void TearDown() override {
        host.Clear();
        CloseWindow();
    }

    // Each call makes its own material, so two parts added here never share one, even with equal
    // colours. Unlit parts show their plain colour, which lets a test use tight colour limits.
    MeshRenderer* Add(const char* mesh, Color color, glm::vec3 at, glm::vec3 scale = glm::vec3(1),
                      RenderMode mode = RenderMode::Opaque, bool unlit = false) {
        auto* o = SceneObject::Create(mesh);
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetLocalScale(scale);
        auto m = std::make_shared<Material>(color, mode);
        m->SetUnlit(unlit);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Builtin(mesh));
        r->SetSharedMaterial(m);
        return r;
    }

    // Colour of the PNG at the screen position of a world point.
    Rgb At(const unsigned char* png, int w, int h, glm::vec3 world) const {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while the PNG stores its top row first, so the row is
        // mirrored: with h = 480, y = 0 reads row 479. The factor 4 below is the bytes per RGBA
        // pixel.
        int x = static_cast<int>(s.x), row = h - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < w && row >= 0 && row < h);
        const unsigned char* p = png + (static_cast<size_t>(row) * w + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    Camera* camera = nullptr;
};

TEST_F(GlRenderTest, ScreenshotShowsTheKnownSceneTheRightWayRound) {
    Add("cube", Color::Red(), {-2, 0, 0});
    Add("sphere", Color::Green(), {2, 0, 0}, glm::vec3(1.5f));
    Add("cylinder", Color::Blue(), {0, 0, 3});
    // Half see-through white over the dark background.
    Add("cube", Color(1, 1, 1, 0.5f), {-2, 3, 4}, glm::vec3(1), RenderMode::Transparent, true);
    auto* fxObject = SceneObject::Create("Burst");
    fxObject->GetTransform()->SetPosition({0, 0, -3});
    auto* fx = fxObject->AddComponent<ParticleSystem>();
    // Automatic play is off so that the burst starts only at Play, after the settings are in
    // place. With no rate and no speed, the burst of three at time 0 stays at the object's
    // position and makes one solid magenta patch to sample.
    fx->playOnAwake = false;
    fx->shape = ParticleShape::Point;
    fx->startSpeed = {0, 0};
    fx->startSize = {1.5f, 1.5f};
    fx->startColor = Color(1, 0, 1, 1);
    fx->rateOverTime = 0;
    fx->bursts = {{0, 3}};
    fx->Play();

    std::filesystem::path file = std::filesystem::temp_directory_path() / "patchwork_render_test.png";
    // A file left by an earlier run must not be mistaken for this run's picture.
    std::filesystem::remove(file);
    ASSERT_TRUE(Screenshot::RenderFrames(host, *window, 3, file));
    EXPECT_EQ(renderer->FrameStats().drawCalls, 5) << "three opaque batches, one see-through, one burst";

    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the file holds, which At relies on for its
    // stride.
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, Screen::Width());
    EXPECT_EQ(h, Screen::Height());

    // The red cube's top face, lit from above: full red, on the left.
    Rgb red = At(png, w, h, {-2, 0.5f, 0.2f});
    EXPECT_GT(red.r, 0.9f) << "an outward face towards the light is fully lit";
    EXPECT_LT(red.g, 0.15f);
    // The sphere is scaled to 1.5, so 0.75 above its centre is its topmost point, which faces the
    // light from above.
    Rgb green = At(png, w, h, {2, 0.75f, 0});
    EXPECT_GT(green.g, 0.6f) << "green is on the right";
    EXPECT_LT(green.r, 0.15f);
    Rgb blue = At(png, w, h, {0, 1, 3});
    EXPECT_GT(blue.b, 0.6f) << "the far object is at the top: rows are not upside down";
    EXPECT_LT(blue.r, 0.15f);
    // White at alpha 0.5 over the 0.1 background gives 0.5 * 1 + 0.5 * 0.1 = 0.55.
    Rgb glass = At(png, w, h, {-2, 3, 4});
    EXPECT_NEAR(glass.g, 0.55f, 0.05f) << "half white, half the background behind it";
    Rgb burst = At(png, w, h, {0, 0, -3});
    EXPECT_GT(burst.r, 0.7f);
    EXPECT_GT(burst.b, 0.7f);
    EXPECT_LT(burst.g, 0.3f);
    EXPECT_NEAR(png[0] / 255.0f, 0.1f, 0.01f) << "the clear colour in the corner";
    stbi_image_free(png);
    // After a failure the picture is kept so that it can be looked at.
    if (!HasFailure()) {
        std::filesystem::remove(file);
    }
}

TEST_F(GlRenderTest, RenderToTextureKeepsTheTargetsAspect) {
    auto* o = SceneObject::Create("PictureCamera");
    o->GetTransform()->SetPosition({0, 0, -5});
    auto* picture = o->AddComponent<Camera>();
    picture->SetBackgroundColor(Color(0, 0, 1, 1));
    auto target = std::make_shared<RenderTexture>(64, 128);
    picture->SetTargetTexture(target);
    Add("sphere", Color(0, 1, 0, 1), {0, 0, 0}, glm::vec3(2), RenderMode::Opaque, true);
    // Draws this camera at once, without a host frame, so the texture is filled by the time it is
    // read.
    picture->Render();

    std::vector<uint8_t> px = target->ReadPixels();
    ASSERT_EQ(px.size(), 64u * 128 * 4);
    // Tests the green byte, at offset 1 of the pixel's four. The sphere is pure green on pure
    // blue, so this byte alone tells the two apart.
    auto green = [&](int x, int y) { return px[(static_cast<size_t>(y) * 64 + x) * 4 + 1] > 200; };
    EXPECT_TRUE(green(32, 64));
    EXPECT_EQ(px[2], 255) << "the corner shows the clear colour";
    int across = 0, down = 0;
    for (int x = 0; x < 64; ++x)
        across += green(x, 64);
    for (int y = 0; y < 128; ++y)
        down += green(32, y);
    // The first check keeps an empty picture from passing, as 0 across and 0 down would also be
    // equal. Using the window's aspect of 0.5625 instead of the target's 0.5 would narrow the
    // sphere to 0.5 / 0.5625, about 0.89 of its height.
    EXPECT_GT(across, 10);
    EXPECT_NEAR(across, down, 2) << "a sphere stays round in a 64 x 128 picture";

    // Texture2D::ReadPixels copies from the active render texture, so the target is made active
    // for the copy and released straight after.
    RenderTexture::SetActive(target);
    Texture2D copy(64, 128);
    EXPECT_TRUE(copy.ReadPixels(0, 0, 64, 128, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_GT(copy.GetPixel(32, 64).g, 0.8f);
    // GL never hands out 0 as a texture name, so a non-zero value means the copy has a texture on
    // the GPU.
    EXPECT_NE(renderer->Backend().NativeTexture(copy), 0u);
}

// Colour at the screen position of a world point in a frame read back top row first.
Rgb Pixel(const Image& image, const Camera& camera, glm::vec3 world) {
    glm::vec3 s = camera.WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), row = image.height - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && x < image.width && row >= 0 && row < image.height);
    // A failed EXPECT does not leave the function, so the position is clamped to keep the read
    // below inside the image.
    x = std::clamp(x, 0, image.width - 1);
    row = std::clamp(row, 0, image.height - 1);
    const uint8_t* p = image.rgba.data() + (static_cast<size_t>(row) * image.width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

TEST_F(GlRenderTest, CoarseLevelsAndPicturesStillDrawWhereTheMeshesWould) {
    // Two spheres along the view, far enough for the two coarsest levels.
    glm::vec3 eye = camera->GetTransform()->Position(), forward = camera->GetTransform()->Forward();
    // The far sphere is moved 3 units sideways to stay visible: the near one, of radius 1 at 50
    // units, hides a radius of about 1 * 110 / 50 = 2.2 at the far one's depth.
    Add("sphere", Color::Green(), eye + forward * 50.0f, glm::vec3(2), RenderMode::Opaque, true);
    Add("sphere", Color::Red(), eye + forward * 110.0f + glm::vec3(3, 0, 0), glm::vec3(2), RenderMode::Opaque,
        true);

    // A character of a blue body and a yellow head, looking at the camera.
    auto* root = SceneObject::Create("Enemy");
    root->GetTransform()->SetPosition({-2, 0, 2});
    root->GetTransform()->LookAt({-2, 0, -10});
    root->AddComponent<ImpostorSource>()->SetMinDistance(0);
    // Parts are placed in world coordinates first and parented afterwards. The samples below
    // expect them at those same world positions, so parenting has to keep their placement.
    auto part = [&](const char* mesh, Color color, glm::vec3 at, glm::vec3 scale) {
        auto* r = Add(mesh, color, at, scale, RenderMode::Opaque, true);
        r->GetTransform()->SetParent(root->GetTransform());
    };
    part("capsule", Color::Blue(), {-2, 1, 2}, {0.6f, 0.5f, 0.6f});
    part("sphere", Color(1, 1, 0, 1), {-2, 1.8f, 2}, glm::vec3(0.5f));

    auto frame = [&] {
        host.Frame(1.0 / 60);
        return Screenshot::ReadBackBuffer(Screen::Width(), Screen::Height());
    };
    // The same points are sampled with the character drawn as meshes and then as a picture, so
    // both must agree on place and colours. A budget of 0 forces the picture. The two spheres have
    // no ImpostorSource and stay meshes both times, hence at most one impostor.
    for (bool pictures : {false, true}) {
        renderer->SetTriangleBudget(pictures ? 0 : Renderer::DefaultTriangleBudget);
        frame(); // the first frame as pictures takes them
        Image image = frame();
        ASSERT_FALSE(image.rgba.empty());
        const RenderStats& s = renderer->FrameStats();
        EXPECT_EQ(s.impostors, pictures ? 1 : 0);
        std::string label = pictures ? "as a picture" : "as meshes";
        EXPECT_GT(Pixel(image, *camera, eye + forward * 50.0f).g, 0.9f) << "the 6-sided sphere still shows";
        EXPECT_GT(Pixel(image, *camera, eye + forward * 110.0f + glm::vec3(3, 0, 0)).r, 0.9f)
            << "the 4-sided sphere, 8 pixels across, still shows";
        Rgb body = Pixel(image, *camera, {-2, 1, 2});
        EXPECT_GT(body.b, 0.8f) << label;
        EXPECT_LT(body.r, 0.2f) << label;
        Rgb head = Pixel(image, *camera, {-2, 1.85f, 2});
        EXPECT_GT(head.r, 0.8f) << label << ": the head is on top, the picture is not upside down";
        EXPECT_GT(head.g, 0.8f) << label;
        Rgb beside = Pixel(image, *camera, {-2.5f, 0.8f, 2});
        EXPECT_NEAR(beside.b, 0.1f, 0.05f) << label << ": the picture is cut out around the character";
    }
}

TEST_F(GlRenderTest, WindowEventsReachInputAndReportQuit) {
    // Let the events of the window appearing (the pointer entering it) pass first.
    for (int i = 0; i < 3; ++i) {
        window->PumpEvents();
        host.Frame(1.0 / 60);
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    // One pump reads both queued events, and neither a key nor a click may count as a request to
    // quit.
    EXPECT_FALSE(window->PumpEvents().quit);
    // Input shows the pumped events in the host frame that follows, so the checks have to come
    // after it.
    host.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetPointerDown());
    // SDL measures y from the top and Input from the bottom: 20 down in a 480 high window becomes
    // 460.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, Screen::Height() - 20)) << "origin at the bottom left";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window->PumpEvents().quit);
    EXPECT_FALSE(window->IsMinimised());
}

} // namespace
