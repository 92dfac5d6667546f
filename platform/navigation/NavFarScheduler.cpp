/*
 * Spreads far agents over groups that move in turn, keeping for each group its waiting time and
 * head count. NextFrame picks the turns and adds the frame's time to every group. ClearCounts and
 * Count rebuild the head counts, which must be complete before MeasureRoom fixes the limits that
 * Join checks. One pair of arrays serves both rates, in-sight groups first.
 */
#include "platform/navigation/NavFarScheduler.h"

#include <algorithm>
#include <numeric>

namespace Platform {

NavFarScheduler::NavFarScheduler(const Settings& settings)
    : _settings(settings), _sightGroups(std::clamp(settings.farInterval, 1, MaxSightGroups)) {
    int hidden = std::clamp(settings.hiddenInterval, 1, MaxHiddenGroups);
    // At most the in-sight rate, a hidden rate would not be lower: it is off.
    bool hiddenRate = _sightGroups > 1 && hidden > _sightGroups;
    // With the default intervals 4 and 8 this makes 12 groups: 0 to 3 in sight, 4 to 11 hidden.
    _elapsed.assign(_sightGroups + (hiddenRate ? hidden : 0), 0.0f);
    _count.assign(_elapsed.size(), 0);
    LimitNear(settings.farDistance, settings.farDistance + settings.farHysteresis);
}

void NavFarScheduler::LimitNear(float join, float leave) {
    _nearJoin = std::min(join, _settings.farDistance);
    _nearLeave = std::min(std::max(leave, _nearJoin), _settings.farDistance + _settings.farHysteresis);
}

NavRate NavFarScheduler::WantedRate(NavRate current, float focusDistance) const {
    float band = _settings.farHysteresis;
    // By default an agent turns hidden beyond 26 and stays so until it is within 24.
    if (HiddenGroups() > 0 &&
        focusDistance > _settings.glideDistance + (current == NavRate::FarHidden ? 0.0f : band)) {
        return NavRate::FarHidden;
    }
    return focusDistance > (current == NavRate::Near ? _nearLeave : _nearJoin) ? NavRate::FarInSight
                                                                               : NavRate::Near;
}

void NavFarScheduler::ClearCounts() {
    std::fill(_count.begin(), _count.end(), 0);
}

int NavFarScheduler::FarCount() const {
    return std::accumulate(_count.begin(), _count.end(), 0);
}

void NavFarScheduler::NextFrame(float deltaTime) {
    ++_frame;
    _sightTurn = static_cast<int>(_frame % _sightGroups);
    _hiddenTurn = HiddenGroups() > 0 ? _sightGroups + static_cast<int>(_frame % HiddenGroups()) : NoTurn;
    for (float& elapsed : _elapsed) {
        elapsed += deltaTime;
    }
}

int NavFarScheduler::Room(int from, int to) const {
    if (from >= to) {
        return 0;
    }
    auto first = _count.begin() + from, last = _count.begin() + to;
    // Counts of 10, 12, 11 and 31 give 10 + 8 + 64 / 32 = 20. Join refuses only above that, so a
    // group can reach 21.
    return *std::min_element(first, last) + RoomSlack + std::accumulate(first, last, 0) / RoomShare;
}

void NavFarScheduler::MeasureRoom() {
    _sightRoom = Room(0, _sightGroups);
    _hiddenRoom = Room(_sightGroups, static_cast<int>(_count.size()));
}

bool NavFarScheduler::Join(int& group, NavRate rate) {
    int to = NearGroup;
    if (rate == NavRate::FarInSight) {
        to = _sightTurn;
        if (_count[to] > _sightRoom) {
            return false;
        }
    } else if (rate == NavRate::FarHidden) {
        // Needs a hidden rate: without one the turn is NoTurn, which is no index. WantedRate does
        // not ask for FarHidden then.
        to = _hiddenTurn;
        if (_count[to] > _hiddenRoom) {
            return false;
        }
    }
    if (group != NearGroup) {
        --_count[group];
    }
    if (to != NearGroup) {
        ++_count[to];
    }
    group = to;
    return true;
}

} // namespace Platform
