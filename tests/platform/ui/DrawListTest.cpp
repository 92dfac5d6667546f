/*
 * Builds draw lists from small element trees and checks what ends up in the vertices: alpha, order
 * and which graphics are left out. The quads here take six vertices each, so quad n starts at
 * vertex 6n. A list holds the state at the time of Build, so Build has to run again after a change
 * to the scene.
 */
#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiDrawList.h"

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

class DrawListTest : public UiFixture {
protected:
    // The alpha the draw list gives the first vertex of the named graphic's triangles.
    static float AlphaOf(const UiDrawList& list, size_t graphicIndex) {
        // Two triangles without shared vertices make a quad, so graphic 1 starts at vertex 6. This
        // holds only while every graphic before it is a plain quad; at() throws past the end.
        return list.Vertices().at(graphicIndex * 6).color.a;
    }
};

TEST_F(DrawListTest, CanvasGroupAlphasMultiplyThroughNesting) {
    // A disabled group drops out of the product, so 0.5 with a disabled 0.5 stays 0.5. An alpha of
    // 2 counts as 1.
    struct Case {
        float outer, inner;
        bool innerEnabled;
        float expected;
    } cases[] = {
        {1, 1, true, 1},           {0.5f, 1, true, 0.5f}, {0.5f, 0.5f, true, 0.25f},
        {0.5f, 0.5f, false, 0.5f}, {2, 0.5f, true, 0.5f}, // out-of-range alphas are read as the nearest
                                                          // allowed value
    };
    auto* outer = Element("Outer", Root(), {0, 0}, {400, 400})->GetSceneObject()->AddComponent<CanvasGroup>();
    auto* inner = Element("Inner", outer->GetTransform(), {0, 0}, {400, 400})
                      ->GetSceneObject()
                      ->AddComponent<CanvasGroup>();
    UiImage* image = Panel("Image", inner->GetTransform(), {0, 0}, {100, 100});
    image->SetColor({1, 1, 1, 0.8f});
    UiDrawList list;
    for (const Case& c : cases) {
        outer->SetAlpha(c.outer);
        inner->SetAlpha(c.inner);
        inner->SetEnabled(c.innerEnabled);
        list.Build();
        ASSERT_EQ(list.GraphicCount(), 1);
        // The vertex also carries the image's own alpha: 0.8 * 0.25 = 0.2 in the third row, while
        // EffectiveAlpha covers the groups alone and gives 0.25.
        EXPECT_NEAR(AlphaOf(list, 0), 0.8f * c.expected, 1e-5f) << c.outer << " x " << c.inner;
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(*image->GetSceneObject()), c.expected, 1e-5f);
    }
    // One zero above is enough, whatever the inner group holds.
    outer->SetAlpha(0);
    list.Build();
    EXPECT_EQ(list.GraphicCount(), 0) << "a fully faded subtree is not drawn";
}

TEST_F(DrawListTest, HierarchyOrderPutsLaterElementsOnTopAndShadowsBehind) {
    UiImage* back = Panel("Back", Root(), {0, 0}, {100, 100});
    back->SetColor(Color::Red());
    UiImage* front = Panel("Front", Root(), {10, 0}, {100, 100});
    front->SetColor(Color::Blue());
    auto* shadow = front->GetSceneObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({3, -5});
    shadow->SetEffectColor({0, 0, 0, 0.5f});
    // Created last but drawn second, since tree order counts, not creation order.
    UiImage* child = Panel("Child", back->GetTransform(), {0, 0}, {10, 10});
    child->SetColor(Color::Green());

    UiDrawList list;
    list.Build();
    const auto& v = list.Vertices();
    // Four quads of six: back, child, shadow, front.
    ASSERT_EQ(v.size(), 24u);
    EXPECT_EQ(v[0].color, Color::Red());
    EXPECT_EQ(v[6].color, Color::Green()) << "children follow their parent, before its later siblings";
    EXPECT_EQ(v[12].color, Color(0, 0, 0, 0.5f)) << "the shadow comes just before its graphic";
    EXPECT_EQ(v[18].color, Color::Blue());
    EXPECT_EQ(v[12].position - v[18].position, glm::vec2(3, -5));
    ASSERT_EQ(list.Batches().size(), 1u) << "untextured quads share one batch";
}

TEST_F(DrawListTest, InactiveAndDisabledGraphicsAreNotDrawn) {
    UiImage* a = Panel("A", Root(), {0, 0}, {100, 100});
    UiImage* b = Panel("B", Root(), {0, 0}, {100, 100});
    Panel("Under B", b->GetTransform(), {0, 0}, {10, 10});
    a->SetEnabled(false);
    // Hides the child as well, though nothing is switched off on the child itself.
    b->GetSceneObject()->SetActive(false);
    UiDrawList list;
    list.Build();
    EXPECT_EQ(list.GraphicCount(), 0);
    // Switched off before the first image comes back on, so the canvas alone accounts for the
    // empty list.
    canvas->SetEnabled(false);
    a->SetEnabled(true);
    list.Build();
    EXPECT_EQ(list.GraphicCount(), 0) << "a disabled canvas draws nothing";
}

} // namespace
