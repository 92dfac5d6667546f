/*
 * Turns the distances held since Begin into a joining and a leaving bound, each the distance at a
 * rank set by the budget.
 */
#include "platform/navigation/NavNearBudget.h"

#include <algorithm>

namespace Platform {

void NavNearBudget::Begin(float reach) {
    _reach = reach;
    _distances.clear();
}

float NavNearBudget::Nearest(int rank) {
    // Ranks count from 1; with fewer distances than that, no bound applies.
    if (rank < 1 || static_cast<size_t>(rank) > _distances.size()) {
        return Unbounded;
    }
    auto nth = _distances.begin() + (rank - 1);
    std::nth_element(_distances.begin(), nth, _distances.end());
    return *nth;
}

NavNearBudget::Bounds NavNearBudget::Measure() {
    Bounds b;
    if (Enabled()) {
        b.leave = Nearest(_budget + _budget / LeaveShare);
        b.join = Nearest(_budget);
    }
    return b;
}

} // namespace Platform
