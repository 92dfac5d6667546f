/*
 * Steps a page through timed show and hide calls and compares a journal of everything that
 * happened with the expected list. Build makes the page, Act issues the calls due at the current
 * frame, and Note writes down what changed since the last look. The page's own hooks write to the
 * same journal, so the expected lists also fix the order of hooks and visible changes within a
 * frame. The tests after the table cover where a panel comes to rest, an element destroyed during
 * a hide, and a page that lacks a CanvasGroup.
 */
#include "SmartUIFixture.h"

#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "smartui/FadeElement_SUI.h"
#include "smartui/Page_SUI.h"
#include "smartui/RectMoveElement_SUI.h"

#include <ostream>
#include <string>
#include <vector>

namespace SmartUITest {

using Platform::CanvasGroup;
using Platform::Ease;
using Platform::SceneObject;
using SmartUI::PageStatus_SUI;

namespace {

// These words end up in the journal, so the expected lists in Cases must spell them the same way.
const char* Name(PageStatus_SUI s) {
    switch (s) {
    case PageStatus_SUI::Shown:
        return "Shown";
    case PageStatus_SUI::Showing:
        return "Showing";
    case PageStatus_SUI::Hidden:
        return "Hidden";
    case PageStatus_SUI::Hiding:
        return "Hiding";
    }
    return "?";
}

// A page that notes its end-of-animation hooks.
class JournalPage : public SmartUI::Page_SUI {
public:
    // Both pointers are borrowed from the test and null until Build sets them. The hooks
    // dereference them unchecked, so they must be set before a hook can run.
    std::vector<std::string>* journal = nullptr;
    // A pointer rather than a copy, so a hook stamps the frame being stepped at that moment.
    const int* frame = nullptr;

protected:
    void OnShown() override { journal->push_back(std::to_string(*frame) + " OnShown"); }
    void OnHidden() override { journal->push_back(std::to_string(*frame) + " OnHidden"); }
};

enum class Call { Show, Hide };
struct Action {
    // Frame 0 acts before the first step; a number above PageCase::frames would never be reached.
    int frame; // after that many frames
    Call call;
};

struct PageCase {
    const char* name;
    bool startsActive;
    bool withElements;
    bool paused;
    bool neverActiveChild;
    std::vector<Action> actions;
    int frames;
    // Compared entry by entry, so an extra, missing or reordered entry fails the case.
    std::vector<std::string> journal;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

// Timings of the page below: a quarter-second fade on the page itself and a panel that
// slides in after a quarter second for half a second; so hiding takes four frames and
// showing after a completed hide six, and the page sees them one frame later.
class PageMachine : public SmartUIFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    void Build(const PageCase& c) {
        SceneObject* root = Ui("Page");
        root->AddComponent<CanvasGroup>();
        if (c.withElements) {
            auto* fade = root->AddComponent<SmartUI::FadeElement_SUI>();
            // 0.25 s at 0.125 s per frame is two frames, shorter than the panel's slide, so the
            // panel decides when a full hide or show ends.
            Field<float>(*fade, "_duration") = 0.25f;
            SceneObject* panel = Ui("Panel", root->GetTransform(), !c.neverActiveChild);
            auto* move = panel->AddComponent<SmartUI::RectMoveElement_SUI>();
            Field<float>(*move, "_showDelay") = 0.25f;
            Field<glm::vec2>(*move, "_showOffset") = {0, -500};
            Field<glm::vec2>(*move, "_hideOffset") = {0, 500};
        }
        page = root->AddComponent<JournalPage>();
        page->journal = &journal;
        page->frame = &frame;
        // Comes after the components are added, so a page that starts inactive was still active
        // while they were created.
        root->SetActive(c.startsActive);
        group = root->GetComponent<CanvasGroup>();
        // Takes the starting point: nothing is written for an active page, "0 inactive" for one
        // just switched off.
        Note();
    }

    // Notes what changed since the last look: status, active flag, interactable flag.
    void Note() {
        std::string f = std::to_string(frame) + " ";
        if (page->Status() != status) {
            status = page->Status();
            journal.push_back(f + Name(status));
        }
        bool isActive = page->GetSceneObject()->ActiveSelf();
        if (isActive != active) {
            active = isActive;
            journal.push_back(f + (active ? "active" : "inactive"));
        }
        if (group->Interactable() != interactable) {
            interactable = group->Interactable();
            journal.push_back(f + (interactable ? "interactable" : "!interactable"));
        }
    }

    // The closing Note catches what a call changes at once, such as "0 Hiding" and "0
    // !interactable", before another frame runs.
    void Act(const PageCase& c) {
        for (const Action& a : c.actions) {
            if (a.frame == frame) {
                a.call == Call::Show ? page->StartShowing() : page->StartHiding();
            }
        }
        Note();
    }

    JournalPage* page = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> journal;
    int frame = 0;
    // These three start at the state of a shown, active page; other values would add entries to
    // every journal at frame 0.
    PageStatus_SUI status = PageStatus_SUI::Shown;
    bool active = true;
    bool interactable = true;
};

TEST_P(PageMachine, JournalOfStatusActiveFlagInputAndHooks) {
    const PageCase& c = GetParam();
    Build(c);
    if (c.paused) {
        // Set after Build and put back to 1 by the fixture's TearDown, so the pause doesn't reach
        // the next test.
        Platform::Time::SetTimeScale(0);
    }
    Act(c);
    // Counts with the member, not a local, because the page's hooks read it through their pointer.
    // Note runs before Act so that a frame's own results are journaled ahead of the calls made
    // after it.
    for (frame = 1; frame <= c.frames; ++frame) {
        Frames(1);
        Note();
        Act(c);
    }
    EXPECT_EQ(journal, c.journal);
}

// Hiding from frame 0 takes 0.5 s, four frames, and is seen at 5. Showing from 6 takes two frames
// of delay plus four of sliding, and is seen at 6 + 6 + 1 = 13.
std::vector<std::string> HideThenShow() {
    return {"0 Hiding",  "0 !interactable", "5 OnHidden", "5 Hidden", "5 inactive",
            "6 Showing", "6 active",        "13 OnShown", "13 Shown", "13 interactable"};
}

// Each row runs some frames past its last expected entry, so a late, unwanted change would show up
// too.
const PageCase Cases[] = {
    {"HidingAShownPage",
     true,
     true,
     false,
     false,
     {{0, Call::Hide}},
     8,
     {"0 Hiding", "0 !interactable", "5 OnHidden", "5 Hidden", "5 inactive"}},
    {"ShowingAfterACompletedHideWaitsForTheSlowestElement",
     true,
     true,
     false,
     false,
     {{0, Call::Hide}, {6, Call::Show}},
     16,
     HideThenShow()},
    {"RepeatedCallsChangeNothing",
     true,
     true,
     false,
     false,
     {{0, Call::Show}, {1, Call::Hide}, {2, Call::Hide}, {7, Call::Hide}},
     9,
     {"1 Hiding", "1 !interactable", "6 OnHidden", "6 Hidden", "6 inactive"}},
    // The panel's hide never completed, so it still reports Shown: only the fade is waited for.
    {"ShowingDuringHidingKeepsInputOffUntilShown",
     true,
     true,
     false,
     false,
     {{0, Call::Hide}, {2, Call::Show}},
     10,
     {"0 Hiding", "0 !interactable", "2 Showing", "5 OnShown", "5 Shown", "5 interactable"}},
    // The panel's show never completed, so it still reports Hidden: only the fade is waited for.
    {"HidingDuringShowingNeverCallsOnShown",
     true,
     true,
     false,
     false,
     {{0, Call::Hide}, {6, Call::Show}, {8, Call::Hide}},
     14,
     {"0 Hiding", "0 !interactable", "5 OnHidden", "5 Hidden", "5 inactive", "6 Showing", "6 active",
      "8 Hiding", "11 OnHidden", "11 Hidden", "11 inactive"}},
    {"HidingAPageThatStartsInactiveOnlyInitializesIt",
     false,
     true,
     false,
     false,
     {{0, Call::Hide}},
     6,
     {"0 inactive", "0 Hidden"}},
    // Its elements report Shown from their creation, so the first evaluation ends the wait.
    {"FirstShowOfAnInactivePageEndsAtTheFirstEvaluation",
     false,
     true,
     false,
     false,
     {{0, Call::Show}},
     8,
     {"0 inactive", "0 Showing", "0 active", "1 OnShown", "1 Shown"}},
    {"APageWithoutElementsSwitchesAtTheFirstEvaluation",
     true,
     false,
     false,
     false,
     {{0, Call::Hide}, {2, Call::Show}},
     5,
     {"0 Hiding", "0 !interactable", "1 OnHidden", "1 Hidden", "1 inactive", "2 Showing", "2 active",
      "3 OnShown", "3 Shown", "3 interactable"}},
    {"PagesMoveWhileTheGameIsPaused",
     true,
     true,
     true,
     false,
     {{0, Call::Hide}, {6, Call::Show}},
     16,
     HideThenShow()},
    {"AnElementThatWasNeverActiveIsDrivenToo",
     true,
     true,
     false,
     true,
     {{0, Call::Hide}, {6, Call::Show}},
     16,
     HideThenShow()},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, PageMachine, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PageCase>& param) { return param.param.name; });

using PageElements = SmartUIFixture;

// The panel sits out the hide inactive and joins only for the show. It must end at its authored
// (20, 30); a rest position taken with the hide offset added would give y = 930.
TEST_F(PageElements, ANeverActiveElementOnAShownPageEndsAtItsAuthoredRest) {
    SceneObject* root = Ui("Page");
    SceneObject* panel = Ui("Panel", root->GetTransform(), false);
    panel->GetTransform()->SetLocalPosition({20, 30, 0});
    auto* move = panel->AddComponent<SmartUI::RectMoveElement_SUI>();
    Field<glm::vec2>(*move, "_hideOffset") = {0, 900};
    auto* page = root->AddComponent<SmartUI::Page_SUI>();
    page->StartHiding();
    Frames(6);
    ASSERT_EQ(page->Status(), PageStatus_SUI::Hidden);
    panel->SetActive(true);
    page->StartShowing();
    Frames(8);
    EXPECT_EQ(page->Status(), PageStatus_SUI::Shown);
    glm::vec3 p = panel->GetTransform()->LocalPosition();
    EXPECT_NEAR(p.x, 20, 1e-3f);
    EXPECT_NEAR(p.y, 30, 1e-3f);
}

TEST_F(PageElements, AnElementDestroyedWhileThePageHidesDoesNotHoldIt) {
    SceneObject* root = Ui("Page");
    SceneObject* panel = Ui("Panel", root->GetTransform());
    auto* move = panel->AddComponent<SmartUI::RectMoveElement_SUI>();
    // Five seconds are 40 frames, so a page hidden after only four can't have waited for this
    // element to finish.
    Field<float>(*move, "_duration") = 5;
    auto* page = root->AddComponent<SmartUI::Page_SUI>();
    page->StartHiding();
    Frames(2);
    // Frees the panel in mid-hide; `move` dangles from here on and must not be used.
    SceneObject::DestroyImmediate(panel);
    Frames(2);
    EXPECT_EQ(page->Status(), PageStatus_SUI::Hidden);
}

TEST_F(PageElements, APageWithoutACanvasGroupIsGivenOne) {
    SceneObject* root = Ui("Page");
    auto* page = root->AddComponent<SmartUI::Page_SUI>();
    page->StartHiding();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "Page_SUI on 'Page': its object has no CanvasGroup; adding one."));
    // ASSERT rather than EXPECT, because the next line dereferences the group.
    ASSERT_NE(root->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FALSE(root->GetComponent<CanvasGroup>()->Interactable());
}

} // namespace

} // namespace SmartUITest
