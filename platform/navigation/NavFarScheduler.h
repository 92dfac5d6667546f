#pragma once

#include "platform/navigation/NavRate.h"

#include <vector>

namespace Platform {

// Decides which agents of the crowd move in a frame. Agents far from the focus move only
// every farInterval-th frame, and those out of sight every hiddenInterval-th, with all
// the time since their last move. Each rate is split into that many groups that take
// turns, so every frame moves about as many agents. An agent is put in the group whose
// turn it just was, which owes it exactly the time until that group moves again, so it
// changes rate without gaining or losing time.
class NavFarScheduler {
public:
    struct Settings {
        float farDistance = 16;
        float farHysteresis = 2;
        int farInterval = 4;
        float glideDistance = 24;
        int hiddenInterval = 8;
    };

    // The group of agents that move every frame.
    static constexpr int NearGroup = -1;
    // The hidden turn when there is no hidden rate.
    static constexpr int NoTurn = -1;
    // At 60 frames a second, an agent in sight waits at most about a quarter second for its
    // turn: longer, and its path turns away under it while it glides straight on.
    static constexpr int MaxSightGroups = 16;
    // Out of sight an agent waits at most about half a second, so one coming into view
    // is already on its way.
    static constexpr int MaxHiddenGroups = 32;
    // A group takes no more agents once it is this many above the smallest of its rate...
    static constexpr int RoomSlack = 8;
    // ... plus one in this many of the rate's agents. The slack lets agents that arrive
    // in clumps change rate without waiting for the groups to be exactly even; the share
    // keeps it in proportion for a large horde, where holding agents at the faster rate
    // costs more than a group a little above the others.
    static constexpr int RoomShare = 32;

    explicit NavFarScheduler(const Settings& settings);

    // Without a reduced rate (farInterval 1) everyone is near.
    bool Enabled() const { return _elapsed.size() >= 2; }
    int SightGroups() const { return _sightGroups; }
    int HiddenGroups() const { return static_cast<int>(_elapsed.size()) - _sightGroups; }
    NavRate RateOf(int group) const {
        return group == NearGroup ? NavRate::Near
                                  : (group < _sightGroups ? NavRate::FarInSight : NavRate::FarHidden);
    }
    // The rate an agent at this distance from the focus should move at. Moving out takes
    // the band beyond each boundary; moving in, the boundary itself, so agents at one do
    // not flip every frame.
    NavRate WantedRate(NavRate current, float focusDistance) const;
    // Brings the full rate's boundary in for a while: agents come near only within `join`
    // and leave beyond `leave`, each at most the far distance (and its band).
    void LimitNear(float join, float leave);
    float NearJoin() const { return _nearJoin; }
    float NearLeave() const { return _nearLeave; }
    // Far agents in sight slide on along their velocity while other groups take their turn.
    bool GlidesBetweenTurns(int group, float focusDistance) const {
        return RateOf(group) == NavRate::FarInSight && group != _sightTurn &&
               focusDistance < _settings.glideDistance;
    }

    // The crowd counts its far agents afresh each frame: they leave their group when
    // warped, removed or re-placed.
    void ClearCounts();
    void Count(int group) { ++_count[group]; }
    int CountOf(int group) const { return _count[group]; }
    int FarCount() const;

    // Starts a frame: the next group of each rate takes its turn, and every group has
    // waited deltaTime longer.
    void NextFrame(float deltaTime);
    int SightTurn() const { return _sightTurn; }
    int HiddenTurn() const { return _hiddenTurn; }
    bool IsTurn(int group) const { return group == _sightTurn || group == _hiddenTurn; }
    // Time since the group last moved.
    float Elapsed(int group) const { return _elapsed[group]; }
    void TurnTaken(int group) { _elapsed[group] = 0; }

    // Takes the measure of the groups before agents change rate; the groups stay even
    // against that measure, and so do frame times.
    void MeasureRoom();
    // Moves an agent from `group` to this turn's group of `rate` (or near); false, with
    // the group unchanged, when that group is full.
    bool Join(int& group, NavRate rate);

private:
    int Room(int from, int to) const;

    Settings _settings;
    // The first `_sightGroups` groups move every farInterval-th frame, the rest every
    // hiddenInterval-th. Time since each last moved, and how many agents it has.
    int _sightGroups = 1;
    std::vector<float> _elapsed;
    std::vector<int> _count;
    unsigned _frame = 0;
    int _sightTurn = 0;
    int _hiddenTurn = NoTurn;
    int _sightRoom = 0;
    int _hiddenRoom = 0;
    float _nearJoin = 0;  // the near boundary moving in
    float _nearLeave = 0; // and moving out
};

} // namespace Platform
