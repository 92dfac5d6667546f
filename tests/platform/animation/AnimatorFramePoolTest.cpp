#include "platform/animation/AnimatorFramePool.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

// The animation phase runs over the pool's slots in the order animators were made: that
// is only quick while those made one after another are neighbours and never move.
TEST(AnimatorFramePoolTest, NeighboursInOrderOfMakingAndFreedSlotsReusedFresh) {
    AnimatorFramePool pool;
    std::vector<AnimatorFramePool::Handle> taken;
    std::vector<AnimatorFrameData*> first;
    for (size_t i = 0; i < AnimatorFramePool::BlockSlots + 3; ++i) {
        taken.push_back(pool.Take(nullptr));
        first.push_back(taken.back().get());
    }
    for (size_t i = 1; i < AnimatorFramePool::BlockSlots; ++i) {
        EXPECT_EQ(first[i], first[i - 1] + 1) << "slot " << i;
    }
    EXPECT_EQ(first[AnimatorFramePool::BlockSlots + 1], first[AnimatorFramePool::BlockSlots] + 1)
        << "the next block fills in order too";

    taken[5]->bonesWritten = 42;
    taken[5]->poseHeld = true;
    taken[5]->asleep = true;
    taken[5].reset();
    auto again = pool.Take(nullptr);
    EXPECT_EQ(again.get(), first[5]) << "a freed slot is handed out first";
    EXPECT_EQ(again->bonesWritten, 0u) << "and starts afresh";
    EXPECT_FALSE(again->poseHeld);
    EXPECT_FALSE(again->asleep);
    EXPECT_FALSE(again->controller.Set());
    for (size_t i = 0; i < taken.size(); ++i) {
        if (i != 5) {
            EXPECT_EQ(taken[i].get(), first[i]) << "taking more moves nothing";
        }
    }

    // A horde cleared away in any order and made again lies in the order it is made.
    taken[5] = std::move(again);
    for (size_t i : {7u, 2u, 9u, 3u}) {
        taken[i].reset();
    }
    for (size_t i : {2u, 3u, 7u, 9u}) {
        taken[i] = pool.Take(nullptr);
        EXPECT_EQ(taken[i].get(), first[i]) << "lowest free slot first";
    }
}

} // namespace
