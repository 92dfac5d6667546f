/*
 * Marks animators asleep at a position in the shared list of steps and later replays to each, on
 * its own clock, the steps since.
 */
#include "platform/animation/HeldClocks.h"

#include "platform/animation/AnimatorFrameData.h"

#include <limits>

namespace Platform {

static_assert(HeldClocks::MaxSteps <= std::numeric_limits<decltype(AnimatorFrameData::sleptAt)>::max());

void HeldClocks::Sleep(AnimatorFrameData& frame) const {
    frame.asleep = true;
    frame.sleptAt = static_cast<uint8_t>(_steps.size());
}

void HeldClocks::CatchUp(AnimatorFrameData& frame, bool latestDue) const {
    // With 5 steps kept, sleptAt 2 and latestDue, end is 4: steps 2 and 3 are taken and sleptAt
    // becomes 4.
    size_t end = _steps.size() - (latestDue && !_steps.empty() ? 1 : 0);
    if (end <= frame.sleptAt) {
        return;
    }
    const Step* from = _steps.data() + frame.sleptAt;
    if (frame.unscaledTime) {
        frame.controller.AdvanceWaiting(end - frame.sleptAt, [from](size_t i) { return from[i].unscaled; });
    } else {
        frame.controller.AdvanceWaiting(end - frame.sleptAt, [from](size_t i) { return from[i].scaled; });
    }
    frame.sleptAt = static_cast<uint8_t>(end);
}

} // namespace Platform
