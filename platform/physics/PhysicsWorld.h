#pragma once

#include "platform/core/Event.h"
#include "platform/physics/CharacterGrid.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SolidGrid.h"
#include "platform/physics/SyncPass.h"
#include "platform/physics/SyncSlot.h"

#include <array>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace Platform {

class CharacterJoint;
class LayeredBroadphase;
class Collider;
class SceneHost;
struct PhysicsBody;

// The one Bullet world of the running scene host. A program (or test) creates it
// after its scene host; it picks up the colliders that are already enabled and runs
// in the host's physics phase:
//   1. OnBeforeStep (navigation moves its agents here),
//   2. moved colliders follow their transforms, pending joints form,
//   3. the step (overlaps only, while the time scale is 0 or no body is simulated),
//   4. dynamic bodies write their poses back,
//   5. the touching pairs are diffed with the last step and reported.
// Colliders enabled while no world exists join the next world that is created.
class PhysicsWorld {
public:
    struct Settings {
        glm::vec3 gravity{0, -9.81f, 0};
        // Pairs closer than this count as touching; absorbs solver jitter of resting contacts.
        float contactTolerance = 1e-3f;
        // The sync plans the bodies side by side on the job system from this many bodies
        // on. Measured on a shared 15-core machine, the hand-offs and the cache lines moved
        // between cores cost more than four workers saved up to 10,000 bodies (a horde of
        // 5,000), so by default it plans them on the calling thread.
        size_t shareSyncFrom = std::numeric_limits<size_t>::max();
        // Each object synced and its share of the work on Bullet's structures done before
        // the next one: the order the planned sync keeps to, and ends in the same state by.
        bool syncOneByOne = false;
    };

    PhysicsWorld();
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current() { return _current; }
    // Throws when there is none.
    static PhysicsWorld& Get();

    // The physics phase; the host calls it once per frame.
    void Step(float deltaTime);
    // Brings every moved collider up to date with its transform.
    void SyncTransforms();
    // The same, at no cost when no transform moved and no collider changed since the
    // last sync; queries call it first.
    void SyncMoved();
    // What a character's sweep needs current: everything but the triggers, which sweeps
    // pass through. Character moves call it first.
    void SyncForSweep();
    // A character moved its own transform by `Move` to put its capsule's centre at
    // `center`, while the world was current for sweeps (`latestBefore` is the newest
    // transform version before it moved). When its object holds no other solid, only
    // its grid entry must follow for the next character's sweep; its Bullet objects
    // follow at the step or the next query, once a frame rather than once a move.
    void CharacterMoved(Collider& character, uint64_t latestBefore, const glm::vec3& center);

    // Raised at the start of each Step with its delta, before colliders are synced to their transforms.
    Event<float> OnBeforeStep;

    glm::vec3 Gravity() const { return _settings.gravity; }
    void SetGravity(const glm::vec3& gravity);
    // Colliders on these two layers neither touch nor report each other. Queries are not affected.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    size_t ColliderCount() const { return _bodies.size(); }
    size_t ContactCount() const { return _contacts.Count(); }
    std::vector<ContactPair> Contacts() const { return _contacts.Pairs(); }

    btDiscreteDynamicsWorld& BulletWorld() { return *_world; }
    // Sorted for searches first, when moves or changes asked for it.
    const CharacterGrid& Characters() {
        _characters.Sort();
        return _characters;
    }
    // Characters that lean off the vertical are not in the grid, and sweeps must use Bullet.
    bool CharactersUpright() const { return _tiltedCharacters == 0; }
    LayeredBroadphase& Broadphase();
    // Everything solid that is not a character, as character sweeps search it; brought
    // up to date first when one of them changed.
    const SolidGrid& SweepSolids();
    // The grid is rebuilt whole whenever a solid moved; with more solids than this,
    // sweeps ask the broadphase instead.
    static constexpr size_t SolidGridLimit = 256;
    bool SolidsInGrid() const { return _solids.size() <= SolidGridLimit; }
    // The one sweep scratch of the world's character moves (moves never nest).
    CharacterSweep& Sweeper() { return _sweep; }
    static Collider* ColliderOf(const btCollisionObject* object);
    static PhysicsBody* BodyOf(const btCollisionObject* object);
    bool LayersCollide(int a, int b) const { return (_layerCollisions[a & 31] >> (b & 31) & 1u) != 0; }

    // Collider and joint registration; called from their enable hooks.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void MarkShapeChanged(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

private:
    struct Bullet;

    void AdoptSceneColliders();
    void CreateBody(PhysicsBody& body);
    void DestroyBody(PhysicsBody& body);
    // Brings every body up to date with its object's transform; sweeps leave out the triggers.
    // First rebuilds the bodies whose shape (when `shapesChanged`) or layer (when
    // `layersMoved`) changed.
    void SyncAll(bool triggers, bool shapesChanged, bool layersMoved);
    // Does what the last plan left for this thread, in order.
    void ApplySync();
    void FillSlot(PhysicsBody& body);
    void LinkSlots(PhysicsBody& anyOnObject);
    void DescribeBox(PhysicsBody& body);
    void PlaceCharacter(PhysicsBody& body);
    void ListSolid(PhysicsBody& body);
    void UnlistSolid(PhysicsBody& body);
    void PullDynamicBodies();
    void CollectContacts(std::vector<ContactPair>& out);
    void FormJoints();
    void BreakJointsOf(PhysicsBody& body);
    void BreakJoint(CharacterJoint& joint);
    void RefilterAll();
    void Deliver(std::vector<ContactEvent>& events);

    Settings _settings;
    std::unique_ptr<Bullet> _bullet;
    btDiscreteDynamicsWorld* _world = nullptr;
    std::vector<std::unique_ptr<PhysicsBody>> _bodies;
    std::vector<SyncSlot> _slots; // one per body, at its index
    SyncPass _pass;
    std::vector<PhysicsBody*> _dynamic; // bodies whose pose the simulation drives
    std::vector<CharacterJoint*> _joints;
    ContactTracker _contacts;
    std::vector<ContactEvent> _events;
    std::vector<ContactPair> _scratch;
    CharacterGrid _characters;
    CharacterSweep _sweep;
    std::vector<PhysicsBody*> _solids; // bodies in the solid grid
    SolidGrid _solidGrid;
    bool _solidsChanged = true;
    // The newest transform version when the colliders were last synced; 0 forces a sync.
    uint64_t _syncedVersion = 0;
    // The same for sweeps, which also trust the grid entries characters moved.
    uint64_t _sweepVersion = 0;
    int _tiltedCharacters = 0;
    uint64_t _steps = 1; // steps begun, counting the coming one
    bool _rebuildPending = false;
    std::array<uint32_t, LayerMask::LayerCount> _layerCollisions;
    uint32_t _nextSerial = 1;
    uint64_t _seenLayerChanges = 0;
    SceneHost* _host = nullptr;
    int _hookId = 0;

    static inline PhysicsWorld* _current = nullptr;
};

} // namespace Platform
