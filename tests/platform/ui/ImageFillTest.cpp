/*
 * Checks the geometry an image generates when partly filled, fitted to its sprite's shape or cut
 * from a texture. Settings go onto a UiImage, PopulateMesh writes triangles into a fresh UiMesh,
 * and the tests compare area, bounds and texture coordinates. Positions are in local units with
 * the pivot at the origin, so a centred 200 x 100 element runs from (-100, -50) to (100, 50).
 */
#include "UiFixture.h"

#include "platform/render/Texture2D.h"
#include "platform/ui/ImageFill.h"

#include <algorithm>

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

// Smallest rectangle around the mesh's vertices. It starts inside out so that the first vertex
// sets both corners; a mesh with no vertices leaves it inside out.
UiRect Bounds(const UiMesh& mesh) {
    UiRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const UiVertex& v : mesh.Vertices()) {
        r.min = glm::min(r.min, v.position);
        r.max = glm::max(r.max, v.position);
    }
    return r;
}

class ImageFillTest : public UiFixture {};

TEST_F(ImageFillTest, FillAmountsCoverTheirShareOfTheRectangle) {
    // Origin 0 is left and 1 right for Horizontal, 0 bottom and 1 top for Vertical; for Radial360,
    // 0 is the bottom, 1 the right and 2 the top. The sweep reaches a corner at exactly an eighth
    // although the element is not square: from the right edge's middle to the upper corner is a
    // triangle of 100 * 50 / 2 = 2500, an eighth of 20000. A true 45 degrees would meet the top
    // edge at x = 50 and cover 3750.
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;    // fraction of the rectangle
        UiRect bounds; // in local units of a 200 x 100 element centred on its pivot
    } cases[] = {
        {"left half", FillMethod::Horizontal, 0, true, 0.5f, 0.5f, {{-100, -50}, {0, 50}}},
        {"right quarter", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {{50, -50}, {100, 50}}},
        {"bottom tenth", FillMethod::Vertical, 0, true, 0.1f, 0.1f, {{-100, -50}, {100, -40}}},
        {"top three quarters", FillMethod::Vertical, 1, true, 0.75f, 0.75f, {{-100, -25}, {100, 50}}},
        {"radial quarter from the top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         0.25f,
         {{0, 0}, {100, 50}}},
        {"radial quarter from the top, counter-clockwise",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         0.25f,
         {{-100, 0}, {0, 50}}},
        {"radial half from the bottom", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {{-100, -50}, {0, 50}}},
        {"radial eighth ends at a corner",
         FillMethod::Radial360,
         1,
         false,
         0.125f,
         0.125f,
         {{0, 0}, {100, 50}}},
        {"radial full", FillMethod::Radial360, 3, true, 1, 1, {{-100, -50}, {100, 50}}},
        {"above one is full", FillMethod::Horizontal, 0, true, 3, 1, {{-100, -50}, {100, 50}}},
    };
    UiImage* image = Panel("Fill", Root(), {0, 0}, {200, 100});
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        UiMesh mesh;
        image->PopulateMesh(mesh);
        // Area and bounds work together: a shape could have the right size in the wrong place, or
        // the right extent with a gap.
        EXPECT_NEAR(mesh.Area(), c.area * 200 * 100, 1.0f) << c.name;
        UiRect b = Bounds(mesh);
        EXPECT_NEAR(b.min.x, c.bounds.min.x, 0.01f) << c.name;
        EXPECT_NEAR(b.min.y, c.bounds.min.y, 0.01f) << c.name;
        EXPECT_NEAR(b.max.x, c.bounds.max.x, 0.01f) << c.name;
        EXPECT_NEAR(b.max.y, c.bounds.max.y, 0.01f) << c.name;
    }
}

TEST_F(ImageFillTest, NothingIsDrawnAtZeroOrBelow) {
    UiImage* image = Panel("Fill", Root(), {0, 0}, {200, 100});
    image->SetType(ImageType::Filled);
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        image->SetFillMethod(m);
        image->SetFillAmount(-0.5f);
        EXPECT_EQ(image->FillAmount(), 0);
        UiMesh mesh;
        image->PopulateMesh(mesh);
        // No vertices at all, rather than triangles without area.
        EXPECT_TRUE(mesh.Vertices().empty());
    }
}

TEST_F(ImageFillTest, TextureCoordinatesAreCutWithTheFill) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    // The sprite spans pixels 16 to 48 of 64, so u runs from 16 / 64 = 0.25 to 48 / 64 = 0.75.
    auto sprite = Sprite::Create(texture, {16, 0, 32, 32});
    UiImage* image = Panel("Fill", Root(), {0, 0}, {200, 100});
    image->SetSprite(sprite);
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    UiMesh mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.Runs().size(), 1u);
    EXPECT_EQ(mesh.Runs()[0].texture, texture.get());
    float maxU = 0;
    for (const UiVertex& v : mesh.Vertices()) {
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(maxU, 0.5f, 1e-5f) << "half of the sprite's span from u 0.25 to 0.75";
}

TEST_F(ImageFillTest, PreserveAspectFitsTheSpriteAtThePivot) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(50, 50));
    UiImage* image = Panel("Icon", Root(), {0, 0}, {200, 100});
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    // The height limits the square sprite to 100 x 100, scaled up from 50 and centred on the
    // pivot.
    EXPECT_EQ(image->DrawRect(), (UiRect{{-50, -50}, {50, 50}}));
    image->Rect()->SetPivot({0, 0});
    // With the pivot at the lower left, the square moves there and the spare 100 units lie to its
    // right.
    EXPECT_EQ(image->DrawRect(), (UiRect{{0, 0}, {100, 100}}));
    image->SetPreserveAspect(false);
    EXPECT_EQ(image->DrawRect(), (UiRect{{0, 0}, {200, 100}}));
}

} // namespace
