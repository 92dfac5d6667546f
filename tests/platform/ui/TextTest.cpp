/*
 * Checks how text is decoded, broken into lines, aligned and turned into glyph quads. The
 * lower-level tests call the layout functions directly with a 40-pixel face, while the others put
 * a label on the canvas, fill a mesh from it and measure the box around its vertices. The fixture
 * makes a font cache for each test and skips the test when the font file is absent. The last test
 * stands outside the fixture because it needs a cache that finds no font.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

// Text needs the DejaVu fonts but no display: glyphs are rasterised on the CPU.
class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!std::filesystem::exists(FontCache::DefaultDirectory() / "DejaVuSans.ttf")) {
            // The skip returns from here before the cache is made. Tear-down still runs, and
            // resetting the empty pointer does nothing.
            GTEST_SKIP() << "the DejaVu fonts are not installed";
        }
        fonts = std::make_unique<FontCache>();
    }
    void TearDown() override {
        // The base goes first, so the labels are destroyed while the font cache still exists.
        UiFixture::TearDown();
        fonts.reset();
    }

    Text* Label(const char* text, glm::vec2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
        auto* label = Element("Label", Root(), {0, 0}, size)->GetSceneObject()->AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(40);
        label->SetAlignment(alignment);
        return label;
    }
    // The box around all vertices in the label's local units. It starts inside out so that the
    // first vertex sets both corners. An empty mesh leaves it that way, with a size of -2e9.
    static UiRect Bounds(const UiMesh& mesh) {
        UiRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const UiVertex& v : mesh.Vertices()) {
            r.min = glm::min(r.min, v.position);
            r.max = glm::max(r.max, v.position);
        }
        return r;
    }

    std::unique_ptr<FontCache> fonts;
};

TEST_F(TextTest, LinesWrapAtSpacesToFitTheWidth) {
    FontFace* face = fonts->Get(FontStyle::Normal, 40);
    ASSERT_NE(face, nullptr);
    auto text = TextLayout::Decode("one two three four");
    // The limit is exactly the width of the wanted second line, so a line that just fits must not
    // be broken.
    int width = TextLayout::MeasureWidth(*face, TextLayout::Decode("three four"));
    auto lines = TextLayout::BreakLines(*face, text, static_cast<float>(width), true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], TextLayout::Decode("one two"));
    EXPECT_EQ(lines[1], TextLayout::Decode("three four")) << "the space before a wrapped word is dropped";

    EXPECT_EQ(TextLayout::BreakLines(*face, text, static_cast<float>(width), false).size(), 1u) << "no wrap";
    // Two newlines in a row keep the empty line between them: "a", nothing, "b". The width of 1000
    // rules out wrapping as the cause.
    EXPECT_EQ(TextLayout::BreakLines(*face, TextLayout::Decode("a\n\nb"), 1000, true).size(), 3u);
    auto narrow = TextLayout::BreakLines(*face, TextLayout::Decode("abcdefgh"), 50, true);
    EXPECT_GT(narrow.size(), 1u) << "a word longer than the line is broken";
    // Every forced break must take at least one character, or a narrow width would yield empty
    // lines.
    for (const auto& line : narrow) {
        EXPECT_FALSE(line.empty());
    }
}

TEST_F(TextTest, MalformedUtf8IsReplacedNotDropped) {
    // The bytes C3 A9 carry the bits 3 and 0x29, and 3 * 64 + 0x29 is 0xE9. In the next check each
    // byte of the unfinished sequence gives its own replacement, and in the last one the valid
    // letter after a bad byte survives.
    EXPECT_EQ(TextLayout::Decode("A\xC3\xA9"), (std::vector<uint32_t>{'A', 0xE9}));
    EXPECT_EQ(TextLayout::Decode("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "cut short";
    EXPECT_EQ(TextLayout::Decode("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
}

TEST_F(TextTest, AlignmentPlacesTheGlyphsInTheRectangle) {
    struct Case {
        TextAnchor alignment;
        int column, row; // 0 left/top, 1 centre, 2 right/bottom
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
        {TextAnchor::UpperRight, 2, 0}, {TextAnchor::LowerLeft, 0, 2},
    };
    Text* label = Label("Hi", {600, 400});
    for (const Case& c : cases) {
        label->SetAlignment(c.alignment);
        UiMesh mesh;
        label->PopulateMesh(mesh);
        ASSERT_FALSE(mesh.Vertices().empty());
        UiRect b = Bounds(mesh);
        // Which third of the free space each side keeps tells where the text sits.
        auto place = [](float before, float after) { return before < 10 ? 0 : after < 10 ? 2 : 1; };
        // The origin is the middle of the 600 by 400 rectangle and y points up, so its edges are
        // at 300 and 200 either way. Text at the lower right leaves almost nothing in right and
        // bottom, and both places come out as 2. The slack of 10 allows for the gaps a font leaves
        // around its glyphs.
        float left = b.min.x + 300, right = 300 - b.max.x, top = 200 - b.max.y, bottom = b.min.y + 200;
        EXPECT_EQ(place(left, right), c.column) << static_cast<int>(c.alignment);
        EXPECT_EQ(place(top, bottom), c.row) << static_cast<int>(c.alignment);
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 6);
        }
    }
}

TEST_F(TextTest, GlyphsAreRenderedAtTheirScreenSizeAndShareAnAtlas) {
    Text* label = Label("Hello, world", {1000, 200});
    UiMesh reference;
    label->PopulateMesh(reference);
    // Half the reference size, so 40 canvas units become 20 pixels. The frame lets the canvas take
    // up the new size before the mesh is filled again.
    Screen::SetSize(540, 960);
    Frame();
    UiMesh half;
    label->PopulateMesh(half);
    ASSERT_FALSE(half.Vertices().empty());
    EXPECT_EQ(half.Runs().size(), 1u) << "one atlas page for the whole label";
    EXPECT_NE(half.Runs()[0].texture, reference.Runs()[0].texture) << "a 20-pixel face has its own atlas";
    // The glyphs come from a smaller face and are scaled back up, so rounded advances may shift
    // the width a little.
    EXPECT_NEAR(Bounds(half).Size().x, Bounds(reference).Size().x, 12)
        << "in local units the label keeps its size";
}

TEST(TextWithoutFonts, AMissingFontIsReportedOnceAndDrawsNothing) {
    // The capture begins before the cache exists, so an error would count whether it came from the
    // constructor or from a lookup. Two sizes are asked for, yet one error is expected.
    LogCapture log;
    FontCache fonts("/nonexistent/fonts");
    EXPECT_EQ(fonts.Get(FontStyle::Normal, 20), nullptr);
    EXPECT_EQ(fonts.Get(FontStyle::Normal, 30), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
