/*
 * Draws a small interface over a camera's background in a real window, saves it as an image and
 * checks the colours of chosen pixels. Set-up opens the window and builds the event system, the
 * interface renderer, a camera and a canvas on it. The test lays out its elements, takes one shot
 * into a pixel buffer and then reads that buffer by fractions of the screen. The helpers that read
 * pixels are of use only after a shot has succeeded.
 */
#include "tests/platform/GlWindowTest.h"

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSprites.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

using namespace Platform;

namespace {

// Channels from 0 to 255; alpha is left out.
struct Pixel {
    int r, g, b;
};

// A real window, the GL renderer and the interface drawn over it; skipped where no
// display can be opened.
class UiScreenshotTest : public GlWindowTest {
protected:
    void SetUp() override {
        if (!OpenWindow(360, 640, false)) { // a third of the reference layout
            // Without a window the pointers stay null, and tear-down copes with that.
            return;
        }
        events = std::make_unique<UiEventSystem>(host);
        ui = std::make_unique<UiRenderer>(host, *renderer);
        auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
        cam->SetBackgroundColor({0.2f, 0.2f, 0.2f, 1});
        canvas = SceneObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The reverse of set-up: first the scene, then the interface renderer, which refers to the
        // window's renderer, and the window itself last.
        host.Clear();
        ui.reset();
        events.reset();
        CloseWindow();
    }

    // Unlike the other fixture's helper this takes two anchors, so an element can stretch with its
    // parent. The size delta is added to the anchored area: -120 leaves a margin of 60 on each
    // side.
    RectTransform* Element(const char* name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 sizeDelta = {0, 0}) {
        auto* rt =
            static_cast<RectTransform*>(SceneObject::CreateWith<RectTransform>(name, parent)->GetTransform());
        rt->SetRect(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, sizeDelta);
        return rt;
    }

    // Renders and loads the screenshot the program would write.
    void Shoot() {
        auto file = std::filesystem::temp_directory_path() / "patchwork_ui_screenshot.png";
        // A failed assertion here leaves only this function, so the caller has to check for
        // failure before it reads pixels.
        ASSERT_TRUE(Screenshot::RenderFrames(host, *window, 2, file));
        int channels = 0;
        // The 4 asks for four channels whatever the file holds, which the indexing below relies
        // on. The channel count of the file itself is not used.
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        ASSERT_NE(data, nullptr);
        png.assign(data, data + static_cast<size_t>(width) * height * 4);
        stbi_image_free(data);
        std::filesystem::remove(file);
    }
    // A pixel by fractions of the screen from the bottom left.
    Pixel At(float fx, float fy) const {
        // Image rows run from the top down, so y is turned over. In a 360 by 640 shot the middle
        // (0.5, 0.5) is column 180, row 639 - 320 = 319. Both fractions must stay below 1, since 1
        // falls outside the image.
        int x = static_cast<int>(fx * width), row = height - 1 - static_cast<int>(fy * height);
        const unsigned char* p = &png[(static_cast<size_t>(row) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Counts matching pixels in a box given by fractions from the bottom left. The upper bounds
    // are left out of the loop, so 1 is allowed here. The match is a plain function pointer, so a
    // lambda passed in cannot capture anything.
    int CountIn(float x0, float y0, float x1, float y1, bool (*match)(Pixel)) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = &png[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                n += match({p[0], p[1], p[2]}) ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<UiEventSystem> events;
    std::unique_ptr<UiRenderer> ui;
    Canvas* canvas = nullptr;
    int width = 0, height = 0;
    std::vector<unsigned char> png;
};

// The tolerance applies to each channel by itself and absorbs rounding in blending and conversion.
void ExpectNear(Pixel p, Pixel expected, const char* what, int tolerance = 6) {
    EXPECT_NEAR(p.r, expected.r, tolerance) << what;
    EXPECT_NEAR(p.g, expected.g, tolerance) << what;
    EXPECT_NEAR(p.b, expected.b, tolerance) << what;
}

TEST_F(UiScreenshotTest, ASmallInterfaceWithTextDrawsOverTheScene) {
    // Top quarter: a blue bar with a white title; its shadow falls below it.
    auto* bar = Element("Bar", canvas->Root(), {0, 0.75f}, {1, 1}, {-120, -120});
    bar->GetSceneObject()->AddComponent<UiImage>()->SetColor({0, 0, 1, 1});
    auto* barShadow = bar->GetSceneObject()->AddComponent<Shadow>();
    // In canvas units the bar spans y 1500 to 1860 of 1920. Its shadow ends 30 lower, so a strip
    // from 1470 to 1500 stays visible, and the sample at 0.774 (about 1486) falls in it.
    barShadow->SetEffectDistance({0, -30});
    barShadow->SetEffectColor({0, 0, 0, 1});
    auto* title = Element("Title", bar, {0, 0}, {1, 1})->GetSceneObject()->AddComponent<Text>();
    title->SetText("Level 12");
    title->SetFontSize(150);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color::White());

    // Lower left: a green image filled halfway from the left.
    auto* fill =
        Element("Fill", canvas->Root(), {0, 0}, {0.5f, 0.25f})->GetSceneObject()->AddComponent<UiImage>();
    fill->SetColor({0, 1, 0, 1});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    // The image is as wide as half the screen, so half of it ends at a quarter. The samples at 0.1
    // and 0.4 lie on either side of that edge.
    fill->SetFillAmount(0.5f);

    // Lower right: white at half alpha through a group, and a sprite made from a render texture.
    auto* group = Element("Faded", canvas->Root(), {0.5f, 0}, {1, 0.25f});
    // The image added to this object keeps its default colour, so the alpha comes from the group
    // alone.
    group->GetSceneObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    group->GetSceneObject()->AddComponent<UiImage>();
    auto picture = std::make_shared<RenderTexture>(32, 32);
    auto* shot = SceneObject::Create("Shot")->AddComponent<Camera>();
    shot->SetTargetTexture(picture);
    shot->SetBackgroundColor({1, 0, 0, 1});
    // Rendered by hand so that the texture is already red when the sprite is made from it. The
    // camera is then switched off to keep it out of the frames of the shot.
    shot->Render();
    shot->GetSceneObject()->SetActive(false);
    auto* icon = Element("Icon", canvas->Root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300})
                     ->GetSceneObject()
                     ->AddComponent<UiImage>();
    icon->SetSprite(UiSprites::FromRenderTexture(*picture, "shot_icon"));
    // The picture is 32 by 32 and the rectangle is square too, so it fills all 300 units, or 100
    // pixels, around the centre.
    icon->SetPreserveAspect(true);

    Shoot();
    // Stops before any pixel is read if the shot failed, because the buffer may be empty then.
    ASSERT_FALSE(HasFailure());
    // The background of 0.2 is 51 of 255. At 0.6 the height is 1152 units, above the icon, which
    // ends at 1110, and below the shadow.
    ExpectNear(At(0.5f, 0.6f), {51, 51, 51}, "the scene's camera colour where there is no interface");
    ExpectNear(At(0.1f, 0.95f), {0, 0, 255}, "inside the bar, clear of the title");
    ExpectNear(At(0.5f, 0.774f), {0, 0, 0}, "the shadow just below the bar");
    ExpectNear(At(0.1f, 0.1f), {0, 255, 0}, "inside the fill");
    ExpectNear(At(0.4f, 0.1f), {51, 51, 51}, "past the fill amount");
    // Halfway from 51 to 255 is 153.
    ExpectNear(At(0.75f, 0.1f), {153, 153, 153}, "white at half alpha over the camera colour", 8);
    ExpectNear(At(0.5f, 0.5f), {255, 0, 0}, "the sprite from the render texture");

    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    int inTitle = CountIn(0.2f, 0.82f, 0.8f, 0.93f, white);
    EXPECT_GT(inTitle, 200) << "the title's glyphs are drawn";
    // The box is about 216 by 70 pixels, so the limit is some 9100 white pixels. Solid quads in
    // place of glyphs would go over it.
    EXPECT_LT(inTitle, 0.6f * (0.6f * width) * (0.11f * height)) << "as glyphs, not as a filled box";
    EXPECT_EQ(CountIn(0.02f, 0.8f, 0.15f, 0.95f, white), 0) << "centred: nothing at the bar's left end";
    EXPECT_GT(ui->DrawList().GraphicCount(), 0);
}

} // namespace
