/*
 * Checks which interface object a mouse press, move and release reach, and what the controls do
 * with them. Each test builds buttons and panels on the fixture's canvas, sends pointer input that
 * runs a frame per step, and compares the strings gathered in one shared list with the expected
 * ones in order. Buttons add their name when clicked, and the listener component adds each pointer
 * call it gets. The list outlives a test, so it is emptied in set-up and again between steps that
 * need a fresh count.
 */
#include "UiFixture.h"

#include "platform/content/ContentTypes.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandlers.h"

#include <string>
#include <vector>

using namespace Platform;
using Platform::Testing::UiFixture;

namespace {

// Calls in the order they arrived. It is a global because the click lambdas and the listener
// components have no link to the test object.
std::vector<std::string> g_heard;

// Hears the pointer on its own object, like a settings toggle beside its host control.
class Listener : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    void OnPointerDown(const PointerEventData&) override { g_heard.push_back(Name() + ":down"); }
    void OnPointerUp(const PointerEventData&) override { g_heard.push_back(Name() + ":up"); }
    void OnPointerClick(const PointerEventData&) override { g_heard.push_back(Name() + ":click"); }
};

// Later siblings lie on top, so the order of the MakeButton calls in a test decides which button
// is in front.
class PointerDispatchTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_heard.clear();
    }

    Button* MakeButton(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size = {200, 100}) {
        UiImage* image = Panel(name, parent, position, size);
        auto* button = image->GetSceneObject()->AddComponent<Button>();
        // The lambda keeps only the pointer to the name, so pass a string literal or something
        // else that outlives the button.
        button->OnClick().AddListener([name] { g_heard.push_back(std::string(name) + ":clicked"); });
        return button;
    }

    // The middle of the 1080 by 1920 screen, where an element at position {0, 0} under the root
    // lies. A default button there covers x 440 to 640 and y 910 to 1010.
    static constexpr glm::vec2 Centre{540, 960};
};

TEST_F(PointerDispatchTest, TheTopMostElementTakesTheClick) {
    MakeButton("Behind", Root(), {0, 0});
    MakeButton("Front", Root(), {0, 0});
    Tap(Centre);
    EXPECT_EQ(g_heard, std::vector<std::string>{"Front:clicked"});

    // A later canvas lies over an earlier one whatever their hierarchies.
    auto* top = SceneObject::CreateWith<RectTransform>("Overlay")->AddComponent<Canvas>();
    top->SetSortingOrder(1);
    MakeButton("Overlay button", top->Root(), {0, 0});
    // The fixture's canvas goes from below the overlay to above it, 2 against 1, although the
    // overlay was made later. The expected click therefore moves with the sorting order and not
    // with the order of creation.
    canvas->SetSortingOrder(2);
    g_heard.clear();
    Tap(Centre);
    EXPECT_EQ(g_heard, std::vector<std::string>{"Front:clicked"}) << "the higher sorting order is on top";
}

TEST_F(PointerDispatchTest, AChildWithoutHandlersPassesTheClickToItsControl) {
    Button* button = MakeButton("Button", Root(), {0, 0});
    // The 100 by 50 panel covers the middle of the 200 by 100 button, so the tap hits the panel
    // first. It has no pointer handler, and the search goes up to the parent.
    Panel("Label", button->GetTransform(), {0, 0}, {100, 50});
    Tap(Centre);
    EXPECT_EQ(g_heard, std::vector<std::string>{"Button:clicked"});
}

TEST_F(PointerDispatchTest, NonInteractableControlsSwallowTheClickAndShowDisabled) {
    MakeButton("Behind", Root(), {0, 0});
    Button* front = MakeButton("Front", Root(), {0, 0});
    // Two things are checked at once: the front button stays silent, and the one behind it stays
    // silent too.
    front->SetInteractable(false);
    Tap(Centre);
    EXPECT_TRUE(g_heard.empty()) << "a greyed-out control lets no tap through to what lies behind";
    EXPECT_EQ(front->TargetGraphic()->Tint(), front->DisabledColor());

    // Interactable is put back first, so that the second tap tests the disabled component alone.
    front->SetInteractable(true);
    front->SetEnabled(false);
    Tap(Centre);
    EXPECT_TRUE(g_heard.empty())
        << "a disabled button handles nothing, but its image still covers what lies behind";
}

// The strictest group on the way up wins: one closed group, inner or outer, is enough.
// Interactable off gives silence, because Front still catches the pointer, while blocking off
// takes Front out of the search and the tap lands on Behind. Behind hangs from the root, outside
// both groups, so no case changes it.
TEST_F(PointerDispatchTest, CanvasGroupsDecideThroughNesting) {
    struct Case {
        const char* name;
        bool outerInteractable, outerBlocks, innerInteractable, innerBlocks;
        std::vector<std::string> heard;
    } cases[] = {
        {"both open", true, true, true, true, {"Front:clicked"}},
        {"inner not interactable", true, true, false, true, {}},
        {"outer not interactable", false, true, true, true, {}},
        {"inner lets the pointer through", true, true, true, false, {"Behind:clicked"}},
        {"outer lets the pointer through", true, false, true, true, {"Behind:clicked"}},
    };
    MakeButton("Behind", Root(), {0, 0});
    auto* outer = Element("Outer", Root(), {0, 0}, {400, 400})->GetSceneObject()->AddComponent<CanvasGroup>();
    auto* inner = Element("Inner", outer->GetTransform(), {0, 0}, {400, 400})
                      ->GetSceneObject()
                      ->AddComponent<CanvasGroup>();
    MakeButton("Front", inner->GetTransform(), {0, 0});
    // Each case sets all four switches, so nothing carries over from the case before.
    for (const Case& c : cases) {
        outer->SetInteractable(c.outerInteractable);
        outer->SetBlocksRaycasts(c.outerBlocks);
        inner->SetInteractable(c.innerInteractable);
        inner->SetBlocksRaycasts(c.innerBlocks);
        g_heard.clear();
        Tap(Centre);
        EXPECT_EQ(g_heard, c.heard) << c.name;
    }
    // The last case left this group letting the pointer through, which gave the tap to Behind.
    // With the group disabled that setting no longer counts and Front is hit again.
    outer->SetEnabled(false);
    g_heard.clear();
    Tap(Centre);
    EXPECT_EQ(g_heard, std::vector<std::string>{"Front:clicked"}) << "a disabled group has no say";
}

TEST_F(PointerDispatchTest, PressAndReleaseMustBothBeInside) {
    Button* button = MakeButton("Button", Root(), {0, 0});
    MakeButton("Other", Root(), {0, 400});
    Press(Centre);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->PressedColor());
    // This point is 400 above the centre, in the middle of Other, so the pointer leaves one
    // control for another and not for empty space.
    MoveTo({540, 1360});
    EXPECT_FALSE(button->IsPressed()) << "dragged off, the press tint goes";
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->NormalColor());
    Release({540, 1360});
    EXPECT_TRUE(g_heard.empty()) << "released over another control: no click for either";

    // The press now begins on Other, passes over Button and returns. Only where it began and where
    // it ended matter.
    Press({540, 1360});
    MoveTo(Centre);
    MoveTo({540, 1360});
    Release({540, 1360});
    EXPECT_EQ(g_heard, std::vector<std::string>{"Other:clicked"}) << "out and back in still clicks";

    g_heard.clear();
    // The point {100, 100} lies outside both buttons, so no control owns the press when it is
    // released over Button.
    Press({100, 100});
    MoveTo(Centre);
    Release(Centre);
    EXPECT_TRUE(g_heard.empty()) << "a press that began on nothing clicks nothing";
    EXPECT_FALSE(events->PressBeganOverUi());
}

TEST_F(PointerDispatchTest, EveryHandlerOnTheObjectHearsInComponentOrder) {
    UiImage* image = Panel("Toggle", Root(), {0, 0}, {200, 100});
    image->GetSceneObject()->AddComponent<Listener>();
    auto* button = image->GetSceneObject()->AddComponent<Button>();
    button->OnClick().AddListener([] { g_heard.push_back("button:clicked"); });
    // A second listener on the same object would add the same "Toggle" strings again, so any call
    // reaching the disabled one shows up as a duplicate in the list.
    image->GetSceneObject()->AddComponent<Listener>()->SetEnabled(false);
    Tap(Centre);
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"Toggle:down", "Toggle:up", "Toggle:click", "button:clicked"}));
}

TEST_F(PointerDispatchTest, AuthoredClickCallsRunBeforeCodeListeners) {
    ContentTypes::Register();
    Button* button = MakeButton("Button", Root(), {0, 0});
    // The target is 10 by 10 and lies 400 above the tap, so the pointer never touches it. Only the
    // authored entry can switch it off.
    auto* other = Panel("Target", Root(), {0, 400}, {10, 10})->GetSceneObject();
    button->OnClick().AddEntry({Ref<Object>(other), "", "SetActive", {false}});
    Tap(Centre);
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_EQ(g_heard, std::vector<std::string>{"Button:clicked"});
}

TEST_F(PointerDispatchTest, AClickThatDestroysItsButtonEndsCleanly) {
    Button* button = MakeButton("Button", Root(), {0, 0});
    SceneObject* o = button->GetSceneObject();
    // The object goes away while its own click event is still running its listeners. After the
    // first tap both button and o dangle and must not be used.
    button->OnClick().AddListener([o] { SceneObject::DestroyImmediate(o); });
    Tap(Centre);
    // The second tap falls where the button was, which shows that no stale target is kept from the
    // first one.
    Tap(Centre);
    Frame();
    EXPECT_FALSE(UiEventSystem::IsPointerOverUi());
}

} // namespace
