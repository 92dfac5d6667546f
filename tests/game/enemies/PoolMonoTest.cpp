/*
 * Checks how a pool clones its template, hands clones out and gets them back. A clone is in use
 * while it is active in the hierarchy, so tests return one simply by deactivating its object. The
 * fixture supplies a template, a container and a counting component, and Usage() turns the pool
 * into a string of 0s and 1s, so that one comparison covers the state of every clone.
 */
#include "game/enemies/PoolMono.h"
#include "game/enemies/Heart.h"
#include "game/enemies/PickupTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;
using Platform::SceneObject;

namespace {

// An element that counts its creations, so the test sees when clones wake up.
class Counted : public Platform::Behaviour {
public:
    // Static, so the tests share it; the fixture sets it back to 0 before it makes the template.
    static inline int awakened = 0;

protected:
    void Awake() override { ++awakened; }
};

class PoolMonoTest : public ::testing::Test {
protected:
    PoolMonoTest() {
        Counted::awakened = 0;
        // The pool's error text names its element type by this registered name.
        Platform::TypeRegistry::RegisterComponent<Counted>("Counted");
        _template = GameTest::MakeTemplate("Thing")->AddComponent<Counted>();
        _container = SceneObject::Create("Container")->GetTransform();
    }
    PoolMono<Counted> Make(int count, bool autoExpand) {
        return PoolMono<Counted>(_template, count, _container, autoExpand);
    }
    // Which clones are in use, as 0/1 in pool order.
    static std::string Usage(const PoolMono<Counted>& pool) {
        std::string s;
        for (const auto& e : pool.Pool()) {
            // A destroyed clone keeps its place and shows as 0.
            s += e && e->GetSceneObject()->ActiveInHierarchy() ? '1' : '0';
        }
        return s;
    }

    Platform::SceneHost _host;
    Counted* _template = nullptr;
    Platform::Transform* _container = nullptr;
};

TEST_F(PoolMonoTest, BuildsInactiveClonesUnderTheContainerAndCreatesThemAtOnce) {
    PoolMono<Counted> pool = Make(4, true);
    EXPECT_EQ(Usage(pool), "0000");
    // The template itself does not count: four clones give exactly 4, although the counter was
    // reset before the template was made.
    EXPECT_EQ(Counted::awakened, 4) << "creation runs while the pool is built, not on first use";
    for (const auto& e : pool.Pool()) {
        EXPECT_EQ(e->GetTransform()->Parent(), _container);
        EXPECT_NE(e.Get(), _template);
    }
    EXPECT_EQ(pool.Prefab(), _template);
    EXPECT_EQ(pool.Container(), _container);
}

// A script of takes and returns against a pool, and the usage after it.
struct TakeCase {
    const char* name;
    int initial;
    std::vector<int> script; // -1 takes an element; i >= 0 deactivates clone i
    std::vector<int> takenIndices;
    std::string usage;
};

class TakeOrder : public PoolMonoTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakeOrder, HandsOutTheFirstFreeCloneAndGrowsAtTheEnd) {
    const TakeCase& c = GetParam();
    PoolMono<Counted> pool = Make(c.initial, true);
    std::vector<int> taken;
    for (int step : c.script) {
        if (step < 0) {
            Counted* e = pool.GetFreeElement();
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->GetSceneObject()->ActiveInHierarchy());
            for (size_t i = 0; i < pool.Pool().size(); ++i) {
                if (pool.Pool()[i].Get() == e) {
                    taken.push_back(static_cast<int>(i));
                }
            }
        } else {
            pool.Pool()[step]->GetSceneObject()->SetActive(false);
        }
    }
    EXPECT_EQ(taken, c.takenIndices);
    EXPECT_EQ(Usage(pool), c.usage);
}

// In the third case the takes give 0, 1, 2 and a grown 3; then 3 and 1 are freed, and the next
// take gives 1, the lower index. Clone 3 stays free, hence 1110. In the fourth, 2 and 0 are freed
// in that order, but 0 goes out first and 2 after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakeOrder,
    ::testing::Values(
        TakeCase{"InCreationOrder", 3, {-1, -1}, {0, 1}, "110"},
        TakeCase{"FullPoolGrowsByOne", 2, {-1, -1, -1}, {0, 1, 2}, "111"},
        TakeCase{"ReturnedLowIndexGoesFirst", 3, {-1, -1, -1, -1, 3, 1, -1}, {0, 1, 2, 3, 1}, "1110"},
        TakeCase{
            "GrownCloneReusedOnlyWhenEarlierAreBusy", 2, {-1, -1, -1, 2, 0, -1, -1}, {0, 1, 2, 0, 2}, "111"},
        TakeCase{"EmptyPoolCreatesOnFirstRequest", 0, {-1}, {0}, "1"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PoolMonoTest, APoolThatMayNotGrowFailsByNameAndStaysAsItWas) {
    Platform::TypeRegistry::RegisterComponent<Counted>("Counted");
    PoolMono<Counted> pool = Make(2, false);
    pool.GetFreeElement();
    pool.GetFreeElement();
    try {
        // Third take from a pool of two that may not grow: it throws, and the usage below shows
        // that nothing was added or freed.
        pool.GetFreeElement();
        FAIL() << "a full pool without growth must fail";
    } catch (const NoFreeElementError& e) {
        EXPECT_STREQ(e.what(), "There is no free element in pool of type Counted");
    }
    EXPECT_EQ(Usage(pool), "11");

    // Growth switched on later lets the same pool go on.
    pool.SetAutoExpand(true);
    EXPECT_NE(pool.GetFreeElement(), nullptr);
    EXPECT_EQ(Usage(pool), "111");
}

TEST_F(PoolMonoTest, AnElementUnderAnInactiveParentCountsAsFree) {
    PoolMono<Counted> pool = Make(2, false);
    Counted* first = pool.GetFreeElement();
    pool.GetFreeElement();
    // The clone is active itself but its parent is not: it is out of play, so free.
    _container->GetSceneObject()->SetActive(false);
    // Activity in the hierarchy counts, not the clone's own flag, so switching the container off
    // frees both clones at once.
    EXPECT_TRUE(pool.GetActiveElements().empty());
    Counted* again = nullptr;
    EXPECT_TRUE(pool.HasFreeElement(again));
    EXPECT_EQ(again, first);
}

TEST_F(PoolMonoTest, ActiveElementsAreAFreshListInPoolOrder) {
    PoolMono<Counted> pool = Make(3, false);
    Counted* a = pool.GetFreeElement();
    Counted* b = pool.GetFreeElement();
    std::vector<Counted*> list = pool.GetActiveElements();
    EXPECT_EQ(list, (std::vector<Counted*>{a, b}));
    list.clear();
    EXPECT_EQ(pool.GetActiveElements().size(), 2u) << "changing the list leaves the pool alone";
    EXPECT_EQ(pool.Pool().size(), 3u);
}

TEST_F(PoolMonoTest, ACloneDestroyedBehindThePoolsBackIsNeverHandedOut) {
    PoolMono<Counted> pool = Make(2, true);
    // Slot 0 stays in the pool as an empty reference. The first take skips it and gives clone 1,
    // and the next one grows the pool at index 2 instead of refilling slot 0.
    SceneObject::DestroyImmediate(pool.Pool()[0]->GetSceneObject());
    Counted* e = pool.GetFreeElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, pool.Pool()[1].Get());
    Counted* grown = pool.GetFreeElement();
    EXPECT_EQ(grown, pool.Pool()[2].Get());
}

// The missing template gives null and a logged error instead of an exception, even though growth
// is allowed.
TEST_F(PoolMonoTest, WithoutATemplateNothingIsClonedAndTheErrorIsLogged) {
    Platform::LogCapture log;
    PoolMono<Counted> pool(nullptr, 3, _container, true);
    EXPECT_TRUE(pool.Pool().empty());
    EXPECT_EQ(pool.GetFreeElement(), nullptr);
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 1);
}

TEST(PickupTypeNames, ThePoolsNameTheirElementsAsContentDoes) {
    PickupTypes::Register();
    EXPECT_EQ(PoolMono<Heart>::TypeName(), "Heart");
}

} // namespace
