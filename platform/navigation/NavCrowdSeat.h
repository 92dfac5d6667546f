#pragma once

namespace Platform {

class NavCrowd;

// An agent's place in its crowd: which crowd, and where the crowd keeps its record.
// The agent holds it so the crowd finds the record at once, but only the crowd seats
// agents and moves their records, so only the crowd may change it.
class NavCrowdSeat {
public:
    // The record of an agent that is in no crowd.
    static constexpr int NoRecord = -1;

    NavCrowd* Crowd() const { return _crowd; }
    int Record() const { return _record; }
    // The agent was told once that it is not on the mesh; it outlives the seat, so an
    // agent that comes and goes does not fill the log.
    bool WarnedOffMesh() const { return _warnedOffMesh; }

private:
    friend class NavCrowd;

    NavCrowd* _crowd = nullptr;
    int _record = NoRecord;
    bool _warnedOffMesh = false;
};

} // namespace Platform
