#pragma once

#include "platform/navigation/NavCrowdMember.h"
#include "platform/navigation/NavCrowdRoster.h"
#include "platform/navigation/NavCrowdSolver.h"
#include "platform/navigation/NavFarScheduler.h"
#include "platform/navigation/NavNearBudget.h"
#include "platform/navigation/NavOverlapPass.h"
#include "platform/navigation/NavPathQueue.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

class dtCrowd;

namespace Platform {

class NavAgent;
class NavMesh;

// The Detour crowd that moves every enabled agent. It has no agent limit: when full
// it is re-created with half as much room again and every agent is carried over with its path
// and velocity. Path requests are staggered: at most `replanBudget` a frame, new
// agents first, the rest in the order they asked.
//
// With a focus set (the point the player looks at, usually the hero), agents farther
// than `farDistance` from it move only every `farInterval`-th frame, and those beyond
// `glideDistance`, out of the player's sight, only every `hiddenInterval`-th frame, with
// all the time since their last move, so they keep their true speed. Each rate is split
// into that many groups that take turns, so every frame costs about the same. An agent
// changes rate only right after it moved, so it neither gains nor loses time. Between its
// moves an agent in sight glides on along its velocity, so it is drawn (and collides)
// where it would be; one out of sight stands. Each boundary has a band of
// `farHysteresis`, so agents at it do not flip every frame. When more than `nearBudget`
// agents are near, the near boundary comes in to the nearest of them.
// While some agents move, the agents beside them that wait for their turn stand in
// Detour as obstacles, so the far groups that take turns in one ring, and the agents on
// either side of a boundary, steer and collide around each other; a turn that covers
// several frames gets as many more collision passes. Out of sight, far agents of
// different groups do not see each other. An agent waiting for a
// path is always near, since Detour drops a finished path nobody picks up within a few
// updates. Without a focus everyone moves every frame.
class NavCrowd {
public:
    struct Settings {
        // A level's first enemies fit without growing; growing copies every agent once, so
        // starting small costs little.
        int initialCapacity = 64;
        // Paths found a frame: a wave of a few hundred has its paths within a few frames,
        // and every frame's searches stay a small, even cost.
        int replanBudget = 48;
        // A destination that moved less than max(replanDistance, replanFraction x the
        // agent's distance to it) keeps the current path.
        float replanDistance = 0.25f;
        float replanFraction = 0.1f;
        // Sets the cell size of the neighbour grid (three radii); the usual agent radius is best.
        float maxAgentRadius = 0.5f;
        // A horde packed around the hero holds well over a thousand agents within 16 m, and
        // every one of them costs a neighbour search a frame; beyond 12 m an agent that moves
        // every few frames and glides in between looks the same.
        float farDistance = 12;
        // An agent walking at 3 to 4 m/s takes half a second or more to cross the band, so
        // one at a boundary changes rate that seldom at most.
        float farHysteresis = 2;
        // A far agent waits at most a fifteenth of a second for its move, which gliding
        // hides. 1 moves everyone every frame.
        int farInterval = 4;
        // Far agents beyond this are out of sight: they stand between their moves instead
        // of gliding (colliders that stay put cost the physics step nothing) and move at
        // the lower `hiddenInterval` rate; at most `farInterval` turns it off.
        float glideDistance = 24;
        // Nobody sees these agents between their moves, so they may wait four times as long
        // (a quarter second); the larger part of a big horde is out of sight.
        int hiddenInterval = 16;
        // At most about this many agents nearest the focus move every frame (0: no limit).
        // A big horde packs its ring around the hero ever more densely, and each agent
        // there costs more the more neighbours it has; past the budget, the rest of the
        // ring takes its turns as if beyond farDistance, which a ring that dense hides.
        int nearBudget = 256;
    };

    explicit NavCrowd(const Settings& settings);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Re-creates the crowd on another mesh (or none), carrying the agents over.
    void SetMesh(NavMesh* mesh);
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void Update(float deltaTime);
    void SetFocus(const glm::vec3& focus);
    void ClearFocus() { _hasFocus = false; }
    bool HasFocus() const { return _hasFocus; }

    // Agent operations, for agents of this crowd.
    void DestinationChanged(NavAgent& agent);
    bool Warp(NavAgent& agent, const glm::vec3& position);
    // Lets go of the target; a path still waiting in the queue is found all the same.
    void Release(NavAgent& agent);
    // Lets go of the target and of any path waiting in the queue.
    void ResetPath(NavAgent& agent);
    void ParametersChanged(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    bool PathPending(const NavAgent& agent) const;
    bool IsPlaced(const NavAgent& agent) const;
    glm::vec3 Velocity(const NavAgent& agent) const;

    int Capacity() const { return _capacity; }
    int AgentCount() const { return static_cast<int>(_members.size()); }
    int QueuedRequests() const { return _queue.Size(); }
    // Agents that move at the reduced rate now.
    int FarAgentCount() const { return _scheduler.FarCount(); }
    // The rate this agent of the crowd moves at now; near when it is not on the mesh.
    NavRate RateOf(const NavAgent& agent) const;
    dtCrowd* Detour() const { return _crowd; }

    // Agents a range of the side-by-side reading of a move holds.
    static constexpr size_t MoveGrain = 256;

private:
    using Member = NavCrowdMember;
    // What a move left one agent, read from Detour's side alone.
    struct Moved {
        glm::vec3 position{0};
        glm::quat look{1, 0, 0, 0}; // where its velocity points, when it turns
        bool turns = false;
        bool arrived = false; // within its stopping distance, braking included
    };

    Member& MemberOf(const NavAgent& agent);
    const Member& MemberOf(const NavAgent& agent) const;
    void Create(int capacity);
    bool Place(Member& m, const glm::vec3& position);
    void Grow();
    void Enqueue(Member& m, bool urgent);
    void ServeRequests();
    bool Serve(ObjectHandle handle);
    void Request(Member& m);
    void Hold(Member& m);
    // Reads no transform and writes only the agent's own record, so the agents of a move
    // are read side by side; their transforms are written after, in order.
    void ReadMove(Member& m, Moved& out) const;
    bool Arrived(const Member& m) const;
    void WriteBack(Member& m, const Moved& moved, float deltaTime);
    void Sort();
    void Step(const NavCrowdRoster::Step& step, float deltaTime);
    int FramesPerTurn(int group) const;
    void SetPassive(const std::vector<int>& slots, bool passive);
    void SetActive(Member& m, bool active);
    void SetFarAwake(bool awake);
    void SetActive(const std::vector<int>& records, bool active);
    void StepFarTurns();
    void ChooseRates();
    bool JustMoved(const Member& m) const;
    void LimitNear();
    void Glide(Member& m, float sinceMove);
    bool MustStayNear(const Member& m) const;
    float FocusDistance(const Member& m) const;

    Settings _settings;
    NavMesh* _mesh = nullptr;
    dtCrowd* _crowd = nullptr;
    // Moves the crowd's agents side by side; the crowd's own update stands in for it
    // only when it could not be set up.
    NavCrowdSolver _solver;
    bool _solverReady = false;
    int _capacity = 0;
    std::vector<Member> _members;
    std::vector<Moved> _moved;   // per mover of the step, of the move read
    std::vector<int> _turnSlots; // of the far group taking its turn
    NavCrowdRoster _roster;
    NavOverlapPass _overlapPass;
    // Far agents stay inactive in Detour between their turns, so its passes and ours skip
    // them without flipping every agent's flag twice a frame. Detour gives a new agent the
    // first inactive slot, so they wake before anything is added.
    bool _farAsleep = false;
    NavPathQueue _queue;
    NavFarScheduler _scheduler;
    NavNearBudget _budget;
    bool _hasFocus = false;
    glm::vec3 _focus{0};
};

} // namespace Platform
