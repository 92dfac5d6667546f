/*
 * Checks how anchors, pivots, anchored positions and size deltas become rectangles in window
 * pixels, and how those rectangles hold up under resizing, moving, reparenting, cloning and
 * hiding. Authored values are in canvas units, with a 1080 x 1920 window as the size where one
 * unit is one pixel, and y grows upwards. The tests build elements under Root(), usually run
 * Frame() to lay them out, make a change and compare WorldRect() with numbers worked out by hand.
 * The two parameterised suites at the end compare against a second tree instead, so their cases
 * need no expected rectangles. Several checks read a rectangle straight after a change with no
 * Frame() between, which makes immediate results part of what is tested.
 */
#include "UiFixture.h"

#include <functional>

#include "platform/content/PrefabLibrary.h"
#include "platform/reflect/Cloner.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTypes.h"

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

// The middle row of fields follows the argument order of SetRect. The two rectangles are in window
// pixels, while position and sizeDelta stay in canvas units at both window sizes.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect atReference; // 1080 x 1920: one unit per pixel
    UiRect atTallPhone; // 540 x 1200: half scale by width, the canvas 2400 units tall
};

// Each edge is checked on its own with a non-fatal expectation, so one failure shows all the edges
// that are off, labelled with the case.
void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, 0.01f) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, 0.01f) << what;
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotsAndSizesGiveScreenRectanglesAtTwoWindowSizes) {
    // For "pivot at upper left, moved" the anchor is the centre (540, 960), the offset puts the
    // pivot at (640, 910), and 200 x 100 hangs right and down from it to give (640, 810) to (840,
    // 910). On the tall phone the canvas is 1080 x 2400, so the pivot lies at (640, 1150) and half
    // scale gives (320, 525) to (420, 575). With split anchors the pivot picks the reference point
    // between them: in the last case anchors .2 and .6 with pivot 0 use .2 * 1080 = 216.
    const LayoutCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {{440, 910}, {640, 1010}},
         {{220, 575}, {320, 625}}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {110, 70}},
         {{5, 10}, {55, 35}}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {{970, 1850}, {1070, 1900}},
         {{485, 1165}, {535, 1190}}},
        {"stretched over all",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {{0, 0}, {1080, 1920}},
         {{0, 0}, {540, 1200}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {{50, 100}, {1030, 1820}},
         {{25, 50}, {515, 1150}}},
        {"top bar",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 0},
         {-40, 300},
         {{20, 1620}, {1060, 1920}},
         {{10, 1050}, {530, 1200}}},
        {"pivot at upper left, moved",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {100, -50},
         {200, 100},
         {{640, 810}, {840, 910}},
         {{320, 525}, {420, 575}}},
        {"stretched pivot mixes the anchors",
         {.2f, .5f},
         {.6f, .5f},
         {0, .5f},
         {0, 0},
         {0, 40},
         {{216, 940}, {648, 980}},
         {{108, 590}, {324, 610}}},
    };
    // Kept in the order of cases, since the loops below pair the two by index.
    std::vector<RectTransform*> elements;
    for (const LayoutCase& c : cases) {
        auto* rt = Element(c.name, Root(), {}, {});
        rt->SetRect(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        elements.push_back(rt);
    }
    Frame();
    for (size_t i = 0; i < elements.size(); ++i) {
        ExpectRect(elements[i]->WorldRect(), cases[i].atReference, cases[i].name);
    }
    // The width ratio 540 / 1080 = 0.5 is below the height ratio 1200 / 1920 = 0.625 and sets the
    // scale, so the canvas becomes 1200 / 0.5 = 2400 units tall.
    Screen::SetSize(540, 1200);
    Frame();
    for (size_t i = 0; i < elements.size(); ++i) {
        ExpectRect(elements[i]->WorldRect(), cases[i].atTallPhone, cases[i].name);
        // Compared exactly, because a resize must leave the authored value untouched rather than
        // recompute it from the new rectangle.
        EXPECT_EQ(elements[i]->AnchoredPosition(), cases[i].position)
            << cases[i].name << ": a resize keeps it";
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectangleThroughResizes) {
    auto* panel = Element("Panel", Root(), {}, {});
    panel->SetRect({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200});
    auto* corner = Element("Corner", panel, {}, {});
    // Anchor and pivot both sit at the panel's lower right corner. The panel covers (50, 100) to
    // (1030, 1820), so the 50 unit square ends at x = 1030 and starts at y = 100.
    corner->SetRect({1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    Frame();
    ExpectRect(corner->WorldRect(), {{980, 100}, {1030, 150}}, "reference");
    Screen::SetSize(540, 1200);
    Frame();
    ExpectRect(corner->WorldRect(), {{490, 50}, {515, 75}}, "tall phone");
    // No Frame() follows, so WorldRect() has to reflect a parent's new size by itself. The panel
    // is now 1080 - 300 = 780 units wide and ends at 930, which puts the corner at 880 to 930
    // units, or 440 to 465 pixels.
    panel->SetSizeDelta({-300, -200});
    ExpectRect(corner->WorldRect(), {{440, 50}, {465, 75}}, "parent resized by code, at once");
}

TEST_F(LayoutTest, ScaleAndZRotationTurnTheRectangleAroundItsPivot) {
    auto* rt = Element("Turned", Root(), {0, 0}, {200, 100});
    // The centre pivot stays at (540, 960) while the 200 x 100 rectangle swaps its sides, giving
    // 100 x 200 around that point.
    rt->SetZRotation(90);
    ExpectRect(rt->WorldRect(), {{490, 860}, {590, 1060}}, "a quarter turn");
    EXPECT_NEAR(rt->ZRotation(), 90, 1e-3f);
    rt->SetZRotation(0);
    rt->SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->WorldRect(), {{340, 935}, {740, 985}}, "scaled");
    // Both points are chosen to tell the scaled rectangle from the unscaled one: x = 350 is inside
    // only after the width doubles to 400, and y = 990 is outside only after the height halves to
    // 50.
    EXPECT_TRUE(rt->ContainsWorldPoint({350, 960}));
    EXPECT_FALSE(rt->ContainsWorldPoint({540, 990}));
    // A zero scale cannot be inverted to bring the point into local space, so even the pivot
    // itself must count as outside.
    rt->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->ContainsWorldPoint({540, 960})) << "scaled to nothing, nothing is inside";
}

TEST_F(LayoutTest, ScaleModesAsATable) {
    // Expand takes the smaller of the width and height ratios to 1080 x 1920, and Shrink the
    // larger: for 540 x 1200 these are 0.5 and 0.625. A match of 0 uses the width ratio and 1 the
    // height ratio. Halfway is their geometric mean, sqrt(1.7778 * 0.5625) = 1, where a plain
    // average would give 1.17. An empty screen must yield 1 rather than 0.
    struct Case {
        CanvasScaleMode mode;
        float match;
        glm::vec2 screen;
        float scale;
    } cases[] = {
        {CanvasScaleMode::Expand, 0, {1080, 1920}, 1},
        {CanvasScaleMode::Expand, 0, {540, 960}, 0.5f},
        {CanvasScaleMode::Expand, 0, {540, 1200}, 0.5f},
        {CanvasScaleMode::Expand, 0, {1920, 1080}, 0.5625f},
        {CanvasScaleMode::Shrink, 0, {540, 1200}, 0.625f},
        {CanvasScaleMode::MatchWidthOrHeight, 0, {1920, 1080}, 16 / 9.0f},
        {CanvasScaleMode::MatchWidthOrHeight, 1, {1920, 1080}, 0.5625f},
        {CanvasScaleMode::MatchWidthOrHeight, 0.5f, {1920, 1080}, 1},
        {CanvasScaleMode::Expand, 0, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        canvas->SetScaleMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        // The screen size is passed in, so the table needs no window resize and no frame between
        // its rows.
        EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(LayoutTest, MovesByOthersBecomeTheAnchoredPosition) {
    // The last argument anchors the badge to the top right corner; its pivot stays at the centre.
    auto* rt = Element("Badge", Root(), {-50, -50}, {100, 100}, {1, 1});
    Frame();
    glm::vec3 local = rt->LocalPosition();
    // A shift in local position has to be carried over to the anchored position one for one: (-50,
    // -50) plus (-30, 10) is (-80, -40). Otherwise the next layout would put the element back.
    rt->SetLocalPosition(local + glm::vec3(-30, 10, 0));
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(-80, -40));
    // This sets a world position, so after a layout the centre must still be there rather than at
    // the earlier anchored offset.
    rt->SetPosition({100, 200, 0});
    Frame();
    EXPECT_NEAR(rt->WorldRect().Center().x, 100, 0.01f);
    EXPECT_NEAR(rt->WorldRect().Center().y, 200, 0.01f);

    // A tween of the local position moves the element; its anchor still holds it on a resize.
    rt->SetAnchoredPosition({-50, -50});
    Tweens::MoveLocal(rt, rt->LocalPosition() + glm::vec3(-100, 0, 0), 0.1f);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_NEAR(rt->AnchoredPosition().x, -150, 0.01f);
    // The anchored position (-150, -50) from the corner (1080, 1920) puts the centre at (930,
    // 1870) units. With a size of 100 that is (880, 1820) to (980, 1920), halved by the new scale.
    Screen::SetSize(540, 960);
    Frame();
    ExpectRect(rt->WorldRect(), {{440, 910}, {490, 960}}, "kept at the top-right corner");
}

TEST_F(LayoutTest, ReparentingKeepsTheWorldRectangle) {
    auto* a = Element("A", Root(), {-200, 0}, {300, 300});
    auto* b = Element("B", Root(), {200, 300}, {300, 300});
    auto* child = Element("Child", a, {10, 20}, {50, 50}, {0, 0});
    Frame();
    UiRect before = child->WorldRect();
    // Passing true keeps the world rectangle, so the anchored position must change instead. The
    // child's point (200, 830) is measured from B's lower left corner (590, 1110), which gives
    // (-390, -280).
    child->SetParent(b, true);
    Frame();
    ExpectRect(child->WorldRect(), before, "world position stays");
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(-390, -280));
}

TEST_F(LayoutTest, ContentAndClonesKeepTheAuthoredLayout) {
    UiTypes::Register();
    SceneObject* prefab = PrefabLibrary::LoadFromText("prefabs/bar.prefab.json", R"({
        "name": "Bar",
        "transform": { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                       "anchoredPosition": [0, -10], "sizeDelta": [-20, 80] },
        "rotation": [0, 0, 0],
        "children": [ { "name": "Fill",
                        "transform": { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
                                       "sizeDelta": [0, 0] } } ]
    })");
    ASSERT_NE(prefab, nullptr);
    auto* holder = Element("Holder", Root(), {0, 0}, {600, 400});
    // The holder covers (240, 760) to (840, 1160). The bar stretches over its width less 20 and
    // hangs 10 below its top, so it spans 250 to 830 and 1070 to 1150, and the fill takes the left
    // half of its 580 units.
    SceneObject* bar = Cloner::Instantiate(*prefab, holder);
    auto* rt = dynamic_cast<RectTransform*>(bar->GetTransform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(0, -10));
    ExpectRect(rt->WorldRect(), {{250, 1070}, {830, 1150}}, "bar under the holder");
    auto* fill = dynamic_cast<RectTransform*>(rt->Find("Fill"));
    ASSERT_NE(fill, nullptr);
    ExpectRect(fill->WorldRect(), {{250, 1070}, {540, 1150}}, "half of the bar");

    // The source is the live bar, not the prefab. Under Root() the same authored values must
    // stretch over 1080 instead of 600, so a clone that copied the computed size would fail here.
    SceneObject* second = Cloner::Instantiate(*bar, Root());
    ExpectRect(dynamic_cast<RectTransform*>(second->GetTransform())->WorldRect(), {{10, 1830}, {1070, 1910}},
               "a clone of a live bar under another parent keeps its anchored position");
    PrefabLibrary::Clear();
}

// Sizes are kept from the last layout, so every change above an element must reach it.
TEST_F(LayoutTest, ADeepChainOfStretchedElementsFollowsEveryChangeAbove) {
    UiTypes::Register();
    const int depth = 100;
    std::string text;
    for (int i = 0; i < depth; ++i) {
        // Each level stretches over its parent less one unit.
        text +=
            R"({ "name": "L", "transform": { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "sizeDelta": [-1, -1] }, "children": [ )";
    }
    // The innermost level has no children, so the array opened for it is cut off again. Its object
    // is closed next, and the loop then closes an array and an object for each of the other 99
    // levels.
    text.resize(text.size() - std::string(R"(, "children": [ )").size());
    text += " }";
    for (int i = 0; i < depth - 1; ++i) {
        text += " ] }";
    }
    SceneObject* prefab = PrefabLibrary::LoadFromText("prefabs/chain.prefab.json", text);
    ASSERT_NE(prefab, nullptr);
    auto* holder = Element("Holder", Root(), {0, 0}, {600, 400});
    auto* other = Element("Other", Root(), {0, 0}, {1000, 1000});
    auto* top = dynamic_cast<RectTransform*>(Cloner::Instantiate(*prefab, holder)->GetTransform());
    ASSERT_NE(top, nullptr);
    RectTransform* leaf = top;
    RectTransform* middle = nullptr;
    // The chain has one child per level, so following the first child reaches the leaf. The top is
    // level 0, which makes middle the element 50 levels below it.
    for (int level = 1; leaf->ChildCount() > 0; ++level) {
        leaf = static_cast<RectTransform*>(leaf->Children().front());
        middle = level == depth / 2 ? leaf : middle;
    }
    // The steps build on one another and must stay in this order. Each level takes off one unit,
    // so the leaf is the outer size less 100: 600 x 400 gives 500 x 300.
    const struct {
        const char* name;
        std::function<void()> change;
        glm::vec2 leafSize;
    } steps[] = {
        {"as cloned", [] {}, {600 - depth, 400 - depth}},
        {"the holder resized",
         [&] {
             holder->SetSizeDelta({800, 500});
         },
         {800 - depth, 500 - depth}},
        {"the chain moved to a larger parent",
         [&] { top->SetParent(other, false); },
         {1000 - depth, 1000 - depth}},
        {"an element half-way grown",
         [&] {
             // The delta goes from -1 to 19, which adds 20 units to this element and to everything
             // below it: 1000 + 20 - 100 = 920.
             middle->SetSizeDelta({19, 19});
         },
         {1020 - depth, 1020 - depth}},
        {"the top's anchors narrowed",
         [&] {
             // Only the width halves: 1000 * 0.5 + 20 - 100 = 420. The 20 units added further down
             // are not halved, as they come in below the top.
             top->SetAnchors({0, 0}, {0.5f, 1});
         },
         {520 - depth, 1020 - depth}},
        {"the screen resized",
         [&] {
             // Sizes are in canvas units and the parent has a fixed size, so the leaf's size must
             // come out the same as in the step before.
             Screen::SetSize(540, 960);
             Frame();
         },
         {520 - depth, 1020 - depth}},
    };
    for (auto& step : steps) {
        step.change();
        // Only the last step runs a frame, so the size must be right when read. Exact comparison
        // works because the values are whole numbers or simple halves.
        EXPECT_EQ(leaf->Size(), step.leafSize) << step.name;
        EXPECT_EQ(leaf->Rect().Size(), step.leafSize) << step.name;
    }
    PrefabLibrary::Clear();
}

} // namespace

namespace {

// Two identical trees, one hidden: after the same change and a frame, the hidden one
// must stand where the shown one does, so it shows up in the right place later.
struct HiddenCase {
    // Used as the test name's suffix, so it may hold only characters that GoogleTest accepts in a
    // name.
    const char* name;
    // Gets both bars so that a change made to the bars themselves can be applied equally to each
    // twin.
    std::function<void(RectTransform& container, RectTransform& shownBar, RectTransform& hiddenBar)> change;
};

class HiddenLayoutTest : public UiFixture, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenLayoutTest, AHiddenSubtreeIsPlacedAsAShownTwin) {
    RectTransform* container = Element("Container", Root(), {0, 0}, {0, 0});
    container->SetRect({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100});
    // Both bars get the same values under the same container and so cover the same rectangle; any
    // difference at the end comes from the hiding alone.
    auto makeBar = [&](const char* name) {
        RectTransform* bar = Element(name, container, {0, 0}, {0, 40});
        bar->SetRect({0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-20, 40});
        Element("Fill", bar, {5, 0}, {30, 20}, {1, 0});
        return bar;
    };
    RectTransform* shown = makeBar("Shown");
    RectTransform* hidden = makeBar("Hidden");
    // The bar is laid out once before it is hidden, so it holds a rectangle from the old state. At
    // 1080 x 1920 that is x 60 to 1020; after ScreenResized it must be 30 to 510 even though the
    // bar is inactive.
    Frame();
    hidden->GetSceneObject()->SetActive(false);
    Frame();

    GetParam().change(*container, *shown, *hidden);
    Frame();
    // The child is compared as well, since a hidden bar could be placed correctly while its own
    // subtree stays behind.
    for (auto [a, b] :
         {std::pair{shown, hidden}, std::pair{static_cast<RectTransform*>(shown->GetChild(0)),
                                              static_cast<RectTransform*>(hidden->GetChild(0))}}) {
        ExpectRect(b->WorldRect(), a->WorldRect(), a->Name().c_str());
        EXPECT_EQ(b->AnchoredPosition(), a->AnchoredPosition()) << a->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HiddenLayoutTest,
    ::testing::Values(HiddenCase{"ScreenResized", [](RectTransform&, RectTransform&,
                                                     RectTransform&) { Screen::SetSize(540, 1200); }},
                      HiddenCase{"ContainerResized",
                                 [](RectTransform& container, RectTransform&, RectTransform&) {
                                     container.SetSizeDelta({-300, -500});
                                 }},
                      HiddenCase{"MovedByOthers",
                                 [](RectTransform&, RectTransform& shownBar, RectTransform& hiddenBar) {
                                     for (RectTransform* bar : {&shownBar, &hiddenBar}) {
                                         // Moves the local position directly, so both bars must
                                         // end with the anchored position (0, -10) + (15, -5) =
                                         // (15, -15), whether shown or hidden.
                                         bar->SetLocalPosition(bar->LocalPosition() + glm::vec3(15, -5, 0));
                                     }
                                 }}),
    [](const ::testing::TestParamInfo<HiddenCase>& param) { return std::string(param.param.name); });

} // namespace

namespace {

// A layout pass skips every subtree already laid out in the same parent rectangle, so a
// change above an element must reach it exactly when it moves that rectangle. A tree
// changed after its first frame has to end where a twin built with the final values
// stands, every element of it.
struct RectValues {
    // Same order as the arguments of SetRect, which lets Apply pass them straight through.
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
};

// The four elements are nested, each one the parent of the next when built, so a change at the
// panel has three levels to reach. The pointers do not own the elements.
struct Tree {
    RectTransform* panel;
    RectTransform* bar;
    RectTransform* fill;
    RectTransform* dot;
};

struct ChangeCase {
    const char* name;
    // These must match what change leaves behind when it starts from StartPanel and StartBar; edit
    // the two together or the twin stands in the wrong place.
    RectValues panel, bar; // as the twin is built
    std::function<void(Tree& tree, RectTransform& otherParent)> change;
};

void Apply(RectTransform& rt, const RectValues& v) {
    rt.SetRect(v.anchorMin, v.anchorMax, v.pivot, v.position, v.sizeDelta);
}

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// In the reference window the panel covers (50, 100) to (1030, 1820), and the bar lies 10 below
// its top, from (60, 1770) to (1020, 1810).
constexpr RectValues StartPanel{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}};
constexpr RectValues StartBar{{0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-20, 40}};

class LayoutChangeTest : public UiFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    static Tree Build(const char* name, Transform* parent, const RectValues& panel, const RectValues& bar) {
        Tree tree{};
        tree.panel = Element(name, parent, {}, {});
        Apply(*tree.panel, panel);
        tree.bar = Element("Bar", tree.panel, {}, {});
        Apply(*tree.bar, bar);
        tree.fill = Element("Fill", tree.bar, {}, {});
        // The fill depends on both the bar's width and its left edge: half of 960 less 4 is 476
        // units, starting 2 in from the left. The dot hangs on the fill's right edge, so an error
        // in either value also shows there.
        tree.fill->SetRect({0, 0}, {.5f, 1}, {0, .5f}, {2, 0}, {-4, -4});
        tree.dot = Element("Dot", tree.fill, {-3, 0}, {6, 6}, {1, .5f});
        return tree;
    }
};

TEST_P(LayoutChangeTest, AChangedTreeStandsWhereATwinBuiltWithTheFinalValuesStands) {
    RectTransform* other = Element("Other", Root(), {100, 50}, {400, 300});
    Tree changed = Build("Changed", Root(), StartPanel, StartBar);
    // This first layout is what gives the later pass something to skip; without it the changed
    // tree would be laid out fresh, just like its twin.
    Frame();
    GetParam().change(changed, *other);
    Frame();
    Transform* twinParent = changed.panel->Parent() == other ? other : Root();
    Tree twin = Build("Twin", twinParent, GetParam().panel, GetParam().bar);
    // Build always puts the bar under the panel, so the twin's bar is moved to match. Applying the
    // values after the move means the result does not rest on what SetParent keeps.
    if (changed.bar->Parent() == other) {
        twin.bar->SetParent(other, false);
        Apply(*twin.bar, GetParam().bar);
    }
    Frame();
    const std::pair<RectTransform*, RectTransform*> pairs[] = {{changed.panel, twin.panel},
                                                               {changed.bar, twin.bar},
                                                               {changed.fill, twin.fill},
                                                               {changed.dot, twin.dot}};
    for (auto [a, b] : pairs) {
        ExpectRect(a->WorldRect(), b->WorldRect(), b->Name().c_str());
        EXPECT_EQ(a->AnchoredPosition(), b->AnchoredPosition()) << b->Name();
        // Sizes and anchored positions are checked next to the rectangle, because a wrong pair
        // could still cancel out to the right place on screen.
        EXPECT_EQ(a->Size(), b->Size()) << b->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChangeTest,
    ::testing::Values(ChangeCase{"PanelPivotOnly",
                                 {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-100, -200}},
                                 StartBar,
                                 [](Tree& tree, RectTransform&) {
                                     // The panel keeps its 980 x 1720 size but moves from (50,
                                     // 100) to (0, 0), and its rectangle relative to the pivot
                                     // changes too. A skip that compared sizes alone would leave
                                     // the bar behind.
                                     tree.panel->SetPivot({0, 0});
                                 }},
                      ChangeCase{"PanelRectWithANewPivot",
                                 {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {-100, -200}},
                                 StartBar,
                                 [](Tree& tree, RectTransform&) {
                                     tree.panel->SetRect({0, 0}, {1, 1}, {1, 1}, {0, 0}, {-100, -200});
                                 }},
                      ChangeCase{"PanelResized",
                                 {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-400, -600}},
                                 StartBar,
                                 [](Tree& tree, RectTransform&) {
                                     tree.panel->SetSizeDelta({-400, -600});
                                 }},
                      ChangeCase{"BarMovedByItsAnchorsAtTheSameSize",
                                 StartPanel,
                                 {{.1f, .5f}, {1.1f, .5f}, {.5f, 1}, {0, -10}, {-20, 40}},
                                 [](Tree& tree, RectTransform&) {
                                     // The anchors still span the full width, so the bar stays 960
                                     // x 40 and only its place changes. The fill sees the same
                                     // parent rectangle and must simply move along.
                                     tree.bar->SetAnchors({.1f, .5f}, {1.1f, .5f});
                                 }},
                      ChangeCase{"BarNarrowed",
                                 StartPanel,
                                 {{0, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {-20, 40}},
                                 [](Tree& tree, RectTransform&) {
                                     tree.bar->SetAnchorMax({.5f, 1});
                                 }},
                      ChangeCase{"BarMovedUnderAnotherParent", StartPanel, StartBar,
                                 [](Tree& tree, RectTransform& other) {
                                     tree.bar->SetParent(&other, false);
                                     Apply(*tree.bar, StartBar);
                                 }},
                      ChangeCase{"HiddenBarWhileThePanelPivotMoves",
                                 {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {-100, -200}},
                                 StartBar,
                                 [](Tree& tree, RectTransform&) {
                                     // The panel changes while the bar is inactive, and the bar is
                                     // shown again before any frame runs, so the change must not
                                     // be lost on it.
                                     tree.bar->GetSceneObject()->SetActive(false);
                                     tree.panel->SetPivot({0, 1});
                                     tree.bar->GetSceneObject()->SetActive(true);
                                 }},
                      ChangeCase{"FillMovedByOthersThenThePanelResized",
                                 {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-300, -200}},
                                 StartBar,
                                 [](Tree& tree, RectTransform&) {
                                     // The shift turns the fill's anchored x from 2 into 9 and is
                                     // followed at once by a resize of the panel. Setting the
                                     // position back to (2, 0) must then leave no trace of the 7
                                     // units, with the fill at its new width of 376.
                                     tree.fill->SetLocalPosition(tree.fill->LocalPosition() +
                                                                 glm::vec3(7, 0, 0));
                                     tree.panel->SetSizeDelta({-300, -200});
                                     tree.fill->SetAnchoredPosition({2, 0});
                                 }}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

} // namespace
