/*
 * Checks the two components that change pages, one turning through a list and one swapping a fixed
 * pair. Both must wait until the page being left is hidden before they show the next, and a page
 * reopened meanwhile holds the change back. The tests build fading pages, start a change, step
 * frames past the fades and read page statuses. The driving components are built on held objects,
 * so their page references are set before they are created.
 */
#include "SmartUIFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "smartui/FadeElement_SUI.h"
#include "smartui/PageTurning_SUI.h"
#include "smartui/Page_SUI.h"
#include "smartui/SwitchPage_SUI.h"

#include <ostream>
#include <string>
#include <vector>

namespace SmartUITest {

using Platform::Ref;
using Platform::SceneObject;
using SmartUI::Page_SUI;
using SmartUI::PageStatus_SUI;

namespace {

// A page with a quarter-second fade: it hides in two frames, the wait sees it in the third.
Page_SUI* MakePage(const std::string& name, bool active = true) {
    // The fade is added before the page that uses it. Activity is set last, so even an inactive
    // page had its components added while the object was active.
    SceneObject* root = SceneObject::CreateWith<Platform::RectTransform>(name);
    root->AddComponent<Platform::CanvasGroup>();
    auto* fade = root->AddComponent<SmartUI::FadeElement_SUI>();
    Field<float>(*fade, "_duration") = 0.25f;
    auto* page = root->AddComponent<Page_SUI>();
    root->SetActive(active);
    return page;
}

// Turning components whose fields are set before their creation, as when a scene loads.
SmartUI::PageTurning_SUI* MakeTurning(const std::vector<Page_SUI*>& pages) {
    // Creation waits for Release, because creating the component closes the listed pages; with the
    // list still empty then, nothing would be closed.
    SceneObject* object = SceneObject::CreateWithTransform(
        "Turning", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
    auto* turning = object->AddComponent<SmartUI::PageTurning_SUI>();
    auto& list = Field<std::vector<Ref<Page_SUI>>>(*turning, "_pages");
    for (Page_SUI* p : pages) {
        list.emplace_back(p);
    }
    object->Release();
    return turning;
}

// A sequence of turns and the index of the one page that should be open after them.
struct TurnCase {
    const char* name;
    std::string turns; // N for next, P for previous
    int shownIndex;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class PageTurning : public SmartUIFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PageTurning, EachTurnClosesTheOpenPagesThenShowsOne) {
    std::vector<Page_SUI*> pages{MakePage("A"), MakePage("B"), MakePage("C")};
    auto* turning = MakeTurning(pages);
    for (Page_SUI* p : pages) {
        // No frame has run yet, so the closing starts within Release itself and the fade is still
        // under way.
        EXPECT_EQ(p->Status(), PageStatus_SUI::Hiding) << "closed on creation";
    }
    for (char turn : GetParam().turns) {
        turn == 'N' ? turning->ShowNextPage() : turning->ShowPreviousPage();
        // Ten frames cover the hide, the wait that notices it and the show of the next page, so
        // each turn is finished before the next begins.
        Frames(10);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->Status(),
                  i == GetParam().shownIndex ? PageStatus_SUI::Shown : PageStatus_SUI::Hidden)
            << "page " << i;
    }
    EXPECT_EQ(turning->CurrentPageIndex(), GetParam().shownIndex);
}

// The index starts at 0 though no page is open, so the first next goes to page 1 and the first
// previous wraps to page 2. NNN runs 1, 2, 0, and NP runs 1, 0.
INSTANTIATE_TEST_SUITE_P(Sequences, PageTurning,
                         ::testing::Values(TurnCase{"FirstNextShowsTheSecondPage", "N", 1},
                                           TurnCase{"NextTwice", "NN", 2},
                                           TurnCase{"NextWrapsToTheFirst", "NNN", 0},
                                           TurnCase{"FirstPreviousShowsTheLast", "P", 2},
                                           TurnCase{"NextThenPrevious", "NP", 0}),
                         [](const ::testing::TestParamInfo<TurnCase>& param) { return param.param.name; });

using PageTurningEdges = SmartUIFixture;

TEST_F(PageTurningEdges, AnEmptyListDoesNothing) {
    auto* turning = MakeTurning({});
    turning->ShowNextPage();
    turning->ShowPreviousPage();
    turning->CloseAll();
    Frames(3);
    EXPECT_EQ(turning->CurrentPageIndex(), 0);
    // One warning for each of the two turns; CloseAll on an empty list stays silent.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning, "PageTurning_SUI on 'Turning': has no pages to turn."));
}

TEST_F(PageTurningEdges, TheTurnWaitsWhileAnyPageIsOpen) {
    std::vector<Page_SUI*> pages{MakePage("A"), MakePage("B")};
    auto* turning = MakeTurning(pages);
    turning->ShowNextPage();
    // One frame leaves the first page in the middle of its hide, with the turn still waiting for
    // it.
    Frames(1);
    pages[0]->StartShowing(); // somebody keeps the first page open
    Frames(10);
    EXPECT_EQ(pages[0]->Status(), PageStatus_SUI::Shown);
    EXPECT_EQ(pages[1]->Status(), PageStatus_SUI::Hidden) << "held by the open page";
    // The held turn had already moved the index to 1, so with two pages the next one wraps to 0.
    // The second page must stay hidden, which also shows that the earlier waiting turn does not
    // still go through.
    turning->ShowNextPage();
    Frames(10);
    EXPECT_EQ(pages[0]->Status(), PageStatus_SUI::Shown) << "the next turn closed it and came back to it";
    EXPECT_EQ(pages[1]->Status(), PageStatus_SUI::Hidden);
}

class SwitchPage : public SmartUIFixture {
protected:
    void SetUp() override {
        shown = MakePage("Shown");
        hidden = MakePage("Hidden", false);
        // The object is held until Release so that both page references are set first. The switch
        // lives on an object of its own, apart from the pages, which lets a test stop it without
        // touching them.
        SceneObject* object = SceneObject::CreateWithTransform(
            "Switch", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
        change = object->AddComponent<SmartUI::SwitchPage_SUI>();
        Field<Ref<Page_SUI>>(*change, "_showPage") = hidden;
        Field<Ref<Page_SUI>>(*change, "_hidePage") = shown;
        object->Release();
    }

    Page_SUI* shown = nullptr;
    Page_SUI* hidden = nullptr;
    SmartUI::SwitchPage_SUI* change = nullptr;
};

TEST_F(SwitchPage, HidesOneThenShowsTheOtherAndIgnoresASecondCallMeanwhile) {
    change->ChangePages();
    EXPECT_EQ(shown->Status(), PageStatus_SUI::Hiding);
    Frames(2);
    // Called in the middle of the change; it must neither restart the switch nor start a second
    // one.
    change->ChangePages();
    EXPECT_TRUE(change->IsChanging());
    EXPECT_NE(hidden->Status(), PageStatus_SUI::Showing) << "showing waits for the hide";
    Frames(8);
    EXPECT_EQ(shown->Status(), PageStatus_SUI::Hidden);
    EXPECT_EQ(hidden->Status(), PageStatus_SUI::Shown);
    EXPECT_FALSE(change->IsChanging());
}

TEST_F(SwitchPage, ShowingTheHiddenPageAgainAbandonsTheSwitch) {
    change->ChangePages();
    Frames(1);
    // The page is reopened before its hide ends, so the condition the switch waits for does not
    // come about.
    shown->StartShowing();
    Frames(10);
    EXPECT_EQ(shown->Status(), PageStatus_SUI::Shown);
    // The page began inactive, so its object still being inactive shows that the switch never
    // reached the show step.
    EXPECT_FALSE(hidden->GetSceneObject()->ActiveSelf()) << "abandoned: the other page was never shown";
    EXPECT_FALSE(change->IsChanging());
    // The abandoned change has to clear its busy state, or this call would be ignored like a
    // second call during a change.
    change->ChangePages();
    Frames(10);
    EXPECT_EQ(hidden->Status(), PageStatus_SUI::Shown) << "a later change runs";
}

TEST_F(SwitchPage, StoppingItsObjectMidChangeLetsALaterChangeRun) {
    change->ChangePages();
    change->GetSceneObject()->SetActive(false); // stops its routine
    change->GetSceneObject()->SetActive(true);
    // A stopped routine cannot run its own ending, so the busy state has to be cleared by the
    // deactivation or the return. The next change then starts with the first page already closing.
    EXPECT_FALSE(change->IsChanging());
    change->ChangePages();
    Frames(10);
    EXPECT_EQ(hidden->Status(), PageStatus_SUI::Shown);
}

} // namespace

} // namespace SmartUITest
