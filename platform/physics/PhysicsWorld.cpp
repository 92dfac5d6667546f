/*
 * Keeps a Bullet world in step with the scene's enabled colliders and turns Bullet's manifolds
 * into enter and exit calls on components. A registered collider has a body record and, at the
 * same index, a slot that the sync pass reads. A step pushes transforms into Bullet, forms waiting
 * joints, runs Bullet, pulls simulated poses back into the transforms, and only then compares
 * contacts and calls handlers. Upright characters and the solids that sweeps can hit are mirrored
 * in two grids, so code that creates, moves or destroys a body has to keep those current as well.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ClosedFormCollisions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerListener.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cfloat>
#include <stdexcept>

namespace Platform {

// `rigidbody` is tested first because upcast reads the object, which is null once DestroyBody has
// run. DestroyBody clears both fields, so the test also covers a body that is between two shapes.
btRigidBody* PhysicsBody::Rigid() const {
    return rigidbody != nullptr ? btRigidBody::upcast(object.get()) : nullptr;
}
bool PhysicsBody::IsDynamic() const {
    return rigidbody != nullptr && !rigidbody->IsKinematic();
}

namespace {

// Keeps pairs that can never report out of the broadphase, so they cost nothing:
// colliders of one scene object, and layers told to ignore each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions have to agree. With A on layer 3 its group is 8, so B's mask needs bit
        // 8, and A's mask needs B's group bit in turn.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        PhysicsBody* a = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PhysicsBody* b = PhysicsWorld::BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object without a body record has no scene object to compare, so the masks alone
        // decide.
        if (a == nullptr || b == nullptr) {
            return true;
        }
        return a->collider->GetSceneObject() != b->collider->GetSceneObject();
    }
};

// A pair stays in the cache while its fattened broadphase leaves overlap, which for a
// horde walking the ground is every enemy against the floor. Their tight boxes (padded
// by the contact threshold) are apart most of the time, and then the shapes are too far
// apart for any contact point: the pair's points go, without the narrow phase's cost.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Bullet creates the algorithm when the default callback first handles the pair; before that
    // there are no points to drop.
    if (pair.m_algorithm != nullptr) {
        // Kept between calls so its memory is reused, and one per thread so that parallel callers
        // do not share it. The algorithm appends to the array, so without the resize to 0 the
        // manifolds of earlier pairs would be cleared too.
        thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            // The manifold itself stays with its algorithm, merely empty; CollectContacts then
            // finds no point in it and reports no contact.
            manifolds[i]->clearManifold();
        }
    }
}

// Number of ancestors: 0 for a root, 1 for its child. Needs a non-null transform.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->Parent() != nullptr; t = t->Parent()) {
        ++d;
    }
    return d;
}

// The body's origin is the collider's centre in the world, not the transform's position. A Bullet
// pose carries no scale; that goes into the shape in CreateBody. PullDynamicBodies undoes the
// offset of the centre on the way back.
btTransform PoseOf(const Collider& c, const Transform* t) {
    return BulletMath::Pose(t->TransformPoint(c.Center()), t->Rotation());
}

// Colliders that follow their transforms get their boxes in SyncBody as soon as they
// move, so Bullet's own pass over every awake object only has to cover the bodies
// the simulation moves; otherwise each moved collider's box is computed twice a step.
class SimulatedBoxesWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // A sleeping body has not been moved by the simulation, so its last box still holds.
            if (!body->isStaticOrKinematicObject() && body->isActive()) {
                updateSingleAabb(body);
            }
        }
    }
};

} // namespace

// The order of the members matters: each is built from ones above it, and destruction runs in
// reverse, so the world goes before the solver, broadphase, pair cache and dispatcher it points
// at.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    ClosedFormCollisions closedForms{dispatcher, configuration};
    btHashedOverlappingPairCache pairs;
    LayeredBroadphase broadphase{pairs};
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    SimulatedBoxesWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings)
    : _settings(settings), _bullet(std::make_unique<Bullet>()) {
    if (_current != nullptr) {
        throw std::logic_error("Only one physics world may exist at a time.");
    }
    // One row per layer, one bit per other layer; all bits set means every layer collides with
    // every other.
    _layerCollisions.fill(0xffffffffu);
    _world = &_bullet->world;
    // Set before AdoptSceneColliders adds the first collider, because pairs are filtered as they
    // form.
    _world->getPairCache()->setOverlapFilterCallback(&_bullet->filter);
    _bullet->dispatcher.setNearCallback(&NearCallback);
    // Colliders that did not move are put to sleep each step, so their boxes are not
    // refreshed and pairs where neither side moved keep last step's result.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(BulletMath::ToBt(_settings.gravity));
    _current = this;
    _host = SceneHost::Current();
    // Without a scene host there is no phase hook and nothing to adopt, so whoever made the world
    // has to call Step and Add.
    if (_host != nullptr) {
        _hookId = _host->AddPhaseHook(FramePhase::Physics, [this] { Step(Time::DeltaTime()); });
        AdoptSceneColliders();
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints hold references to rigid bodies, so they go before the bodies do.
    for (CharacterJoint* j : _joints) {
        BreakJoint(*j);
        j->_registered = false;
    }
    _joints.clear();
    for (auto& b : _bodies) {
        DestroyBody(*b);
        // The collider may outlive the world, and its pointer would otherwise lead to a freed
        // record. Contacts still open at this point end without exit calls.
        b->collider->_body = nullptr;
    }
    _bodies.clear();
    _dynamic.clear();
    _contacts.Clear();
    // The hook is taken back only from the host that is still current; any other host pointer may
    // be stale.
    if (_host != nullptr && SceneHost::Current() == _host) {
        _host->RemovePhaseHook(_hookId);
    }
    _current = nullptr;
}

LayeredBroadphase& PhysicsWorld::Broadphase() {
    return _bullet->broadphase;
}

// Changes to the solids only raise a flag, so many of them between two sweeps cost one rebuild.
// The returned grid is overwritten by the next rebuild.
const SolidGrid& PhysicsWorld::SweepSolids() {
    if (_solidsChanged) {
        _solidGrid.Clear();
        for (PhysicsBody* b : _solids) {
            _solidGrid.Add(*b->object);
        }
        _solidGrid.Build();
        _solidsChanged = false;
    }
    return _solidGrid;
}

void PhysicsWorld::ListSolid(PhysicsBody& body) {
    if (LayeredBroadphase::IsSweepTransparent(body.object->getCollisionFlags())) {
        return;
    }
    body.solidSlot = static_cast<int>(_solids.size());
    _solids.push_back(&body);
    _solidsChanged = true;
}

void PhysicsWorld::UnlistSolid(PhysicsBody& body) {
    if (body.solidSlot < 0) {
        return;
    }
    // Fills the gap with the last entry: removing slot 1 of 4 moves the body in slot 3 to slot 1
    // and tells it so. If the body is itself the last entry these writes land on itself, which is
    // why -1 is stored after them.
    auto slot = static_cast<size_t>(body.solidSlot);
    _solids[slot] = _solids.back();
    _solids[slot]->solidSlot = body.solidSlot;
    _solids.pop_back();
    body.solidSlot = -1;
    _solidsChanged = true;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (_current == nullptr) {
        throw std::logic_error("No physics world is running.");
    }
    return *_current;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object) {
    PhysicsBody* b = BodyOf(object);
    return b != nullptr ? b->collider : nullptr;
}

// The user pointer is set in CreateBody. It stays good when Remove reorders `_bodies`, since that
// moves the owning pointers and not the records.
PhysicsBody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _settings.gravity = gravity;
    _world->setGravity(BulletMath::ToBt(gravity));
    // Simulated bodies are flagged to ignore the world's gravity, so each holds its own and has to
    // be given the new value here.
    for (PhysicsBody* b : _dynamic) {
        b->Rigid()->setGravity(b->rigidbody->UseGravity() ? BulletMath::ToBt(gravity) : btVector3(0, 0, 0));
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::LayerCount || layerB < 0 || layerB >= LayerMask::LayerCount) {
        return;
    }
    // The matrix is kept symmetric, so one row is enough to tell whether anything changed.
    // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5; asking for it again
    // changes nothing and skips the rebuild.
    uint32_t before = _layerCollisions[layerA];
    auto set = [ignore](uint32_t& row, int bit) { row = ignore ? row & ~(1u << bit) : row | 1u << bit; };
    set(_layerCollisions[layerA], layerB);
    set(_layerCollisions[layerB], layerA);
    if (before != _layerCollisions[layerA]) {
        RefilterAll();
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // A layer out of range counts as not ignored, matching IgnoreLayerCollision, which takes no
    // notice of it.
    if (layerA < 0 || layerA >= LayerMask::LayerCount || layerB < 0 || layerB >= LayerMask::LayerCount) {
        return false;
    }
    return !LayersCollide(layerA, layerB);
}

void PhysicsWorld::RefilterAll() {
    // Reinserting every collider makes the broadphase ask the filter again for each pair.
    for (auto& b : _bodies) {
        b->shapeDirty = true;
    }
    // Only marks the work. The bodies read their new masks when the next sync rebuilds them, so
    // several matrix changes in a row cost one rebuild.
    _rebuildPending = true;
}

// ---- registration ------------------------------------------------------------

void PhysicsWorld::AdoptSceneColliders() {
    for (SceneObject* root : _host->RootObjects()) {
        root->ForEachInTree([this](SceneObject& o) {
            for (auto& c : o.Components()) {
                if (!c->IsActiveAndEnabled()) {
                    continue;
                }
                if (auto* collider = dynamic_cast<Collider*>(c.get())) {
                    Add(*collider);
                } else if (auto* joint = dynamic_cast<CharacterJoint*>(c.get())) {
                    // Joints are only listed here and formed during a step, so it does not matter
                    // whether their bodies come earlier or later in the tree.
                    AddJoint(*joint);
                }
            }
        });
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._body != nullptr) {
        return;
    }
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->handle = collider.Handle();
    body->transform = collider.GetTransform();
    body->serial = _nextSerial++;
    // The index and the empty slot must exist before CreateBody, which ends by filling the slot at
    // that index. The record itself joins `_bodies` further down, at the same index.
    body->index = _bodies.size();
    _slots.emplace_back();
    CreateBody(*body);
    collider._body = body.get();
    for (auto& c : collider.GetSceneObject()->Components()) {
        auto* other = dynamic_cast<Collider*>(c.get());
        if (other != nullptr && other != &collider && other->_body != nullptr) {
            // Splices the new body in behind the first registered collider found on the object:
            // with a ring A, B and a new C found through A, it becomes A, C, B and back to A.
            body->sibling = other->_body->sibling;
            other->_body->sibling = body.get();
            break;
        }
    }
    // Only a body that is alone on its object starts as leader, so an object keeps a single leader
    // and SyncAll visits it once.
    _slots.back().leader = body->sibling == body.get();
    PhysicsBody& added = *body;
    _bodies.push_back(std::move(body));
    LinkSlots(added);
}

// Copies the ring of sibling pointers into the slots as indices. It has to run again whenever a
// ring or the index of one of its bodies changes. It may start at any member, and a body on its
// own ends up pointing at itself.
void PhysicsWorld::LinkSlots(PhysicsBody& anyOnObject) {
    PhysicsBody* b = &anyOnObject;
    do {
        _slots[b->index].next = static_cast<uint32_t>(b->sibling->index);
        b = b->sibling;
    } while (b != &anyOnObject);
}

void PhysicsWorld::Remove(Collider& collider) {
    PhysicsBody* body = collider._body;
    if (body == nullptr) {
        return;
    }
    // The exits are gathered while the body still exists but delivered last, because handlers may
    // add or remove colliders and must find the bodies, slots and rings complete.
    std::vector<ContactEvent> exits;
    _contacts.EndContactsOf(body->serial, exits);
    DestroyBody(*body);
    collider._body = nullptr;
    // The ring has links in one direction only, so the predecessor is found by walking round. A
    // body on its own is its own predecessor.
    PhysicsBody* before = body;
    while (before->sibling != body) {
        before = before->sibling;
    }
    before->sibling = body->sibling;
    PhysicsBody* successor = body->sibling != body ? body->sibling : nullptr;
    // Leadership and index are copied out first, since filling the gap below frees the removed
    // record. With 4 bodies, removing index 1 puts the last body and its slot at index 1; both
    // move together because they share the index.
    bool leader = _slots[body->index].leader;
    size_t index = body->index;
    if (index + 1 != _bodies.size()) {
        _bodies[index] = std::move(_bodies.back());
        _bodies[index]->index = index;
        _slots[index] = _slots.back();
    }
    _bodies.pop_back();
    _slots.pop_back();
    // Someone has to lead the object from now on, or SyncAll would pass it by. The successor's
    // index is read after the move above, so it is right even if the successor was the body that
    // moved.
    if (successor != nullptr) {
        _slots[successor->index].leader = _slots[successor->index].leader || leader;
        LinkSlots(*successor);
    }
    // The body that filled the gap may belong to another object, whose slots still name its old
    // index. When the last body was removed nothing moved, and index equals the new size.
    if (index < _bodies.size()) {
        LinkSlots(*_bodies[index]);
    }
    Deliver(exits);
}

// Replaces only the Bullet objects. The record keeps its serial, index and ring, and contacts are
// keyed by serial, so a change of shape or layer does not in itself end them. Joints of the body
// break and are formed again in the next step.
void PhysicsWorld::Rebuild(Collider& collider) {
    PhysicsBody* body = collider._body;
    if (body == nullptr) {
        return;
    }
    DestroyBody(*body);
    CreateBody(*body);
}

void PhysicsWorld::MarkShapeChanged(Collider& collider) {
    if (collider._body != nullptr) {
        // Both flags are needed: the sync looks at the single bodies' marks only when
        // `_rebuildPending` is set.
        collider._body->shapeDirty = true;
        _rebuildPending = true;
    }
}

void PhysicsWorld::CreateBody(PhysicsBody& body) {
    Collider& c = *body.collider;
    Transform* t = body.transform;
    body.scale = t->LossyScale();
    body.layer = c.GetSceneObject()->Layer();
    body.shape = c.CreateShape(body.scale);
    body.shapeDirty = false;
    body.trigger = c._isTrigger;
    DescribeBox(body);
    btTransform pose = PoseOf(c, t);
    // The layer matrix lives in the broadphase masks, so ignored layer pairs are
    // rejected before any lookup of the colliders behind them.
    int group = static_cast<int>(1u << (body.layer & 31));
    int mask = static_cast<int>(_layerCollisions[body.layer & 31]);
    // Characters carry their own flag, so the broadphase keeps them out of the trees that
    // sweeps search (the character grid finds them).
    body.character = !c._isTrigger && dynamic_cast<CharacterController*>(&c) != nullptr;
    int flagsForTrigger = (c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                          (body.character ? btCollisionObject::CF_CHARACTER_OBJECT : 0);

    Rigidbody* rb = c.GetComponent<Rigidbody>();
    // A rigid body simulates one collider. This one gets the role if it is free, already its own,
    // or held by a collider that is not in the world; further colliders on the object take the
    // branch below.
    bool simulate = rb != nullptr && rb->IsActiveAndEnabled() &&
                    (!rb->_collider || rb->_collider.Get() == &c || !rb->_collider->IsInWorld());
    if (simulate) {
        rb->_collider = &c;
        body.rigidbody = rb;
        // Bullet reads a mass of 0 as immovable. That is meant for kinematic bodies, so a
        // simulated body with mass 0 gets 0.0001 instead.
        float mass = rb->_isKinematic ? 0.0f : std::max(rb->_mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            body.shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = std::clamp(rb->_drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb->_angularDrag, 0.0f, 1.0f);
        auto rigid = std::make_unique<btRigidBody>(info);
        // Has to be set before addRigidBody, which would otherwise hand the body the world's
        // gravity, whatever its own setting says.
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (rb->_isKinematic) {
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->setActivationState(DISABLE_DEACTIVATION);
        }
        rigid->setCollisionFlags(rigid->getCollisionFlags() | flagsForTrigger);
        // Adding the object can form pairs at once, and the pair filter finds the collider through
        // this pointer, so it is set first.
        rigid->setUserPointer(&body);
        _world->addRigidBody(rigid.get(), group, mask);
        rigid->setGravity(rb->_useGravity ? BulletMath::ToBt(_settings.gravity) : btVector3(0, 0, 0));
        body.object = std::move(rigid);
        if (!rb->_isKinematic) {
            _dynamic.push_back(&body);
        }
        // These three need `body.object`, and FillSlot comes last because it copies `solidSlot`,
        // which ListSolid sets.
        PlaceCharacter(body);
        ListSolid(body);
        FillSlot(body);
        return;
    }
    body.rigidbody = nullptr;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(body.shape.get());
    object->setWorldTransform(pose);
    // Replaces Bullet's default flag for a static object: the pose is set from outside and the
    // solver cannot push the collider.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | flagsForTrigger);
    object->setUserPointer(&body);
    _world->addCollisionObject(object.get(), group, mask);
    body.object = std::move(object);
    PlaceCharacter(body);
    ListSolid(body);
    FillSlot(body);
}

// Copies what the sync reads, so a change to the body has no effect on syncing until this runs
// again. `next` and `leader` belong to the object's ring and are left alone, which lets Rebuild
// refill a slot in the middle of a walk.
void PhysicsWorld::FillSlot(PhysicsBody& body) {
    SyncSlot& s = _slots[body.index];
    s.transform = body.transform;
    s.object = body.object.get();
    s.proxy = body.object->getBroadphaseHandle();
    s.syncedVersion = 0; // the first sync wakes it, so its pairs are tested at once
    s.resting = false;
    s.center = body.collider->Center();
    s.scale = body.scale;
    s.boxHalf = body.boxHalf;
    s.box = body.box;
    s.trigger = body.trigger;
    s.rigid = body.rigidbody != nullptr;
    s.dynamic = body.IsDynamic();
    s.owner = body.collider->GetSceneObject();
    s.layer = static_cast<uint8_t>(body.layer);
    s.character = body.character;
    s.solid = body.solidSlot >= 0;
}

void PhysicsWorld::PlaceCharacter(PhysicsBody& body) {
    if (!body.character) {
        return;
    }
    // Only an upright capsule has the grid's closed form; a tilted one is left to Bullet.
    const btTransform& pose = body.object->getWorldTransform();
    bool upright = body.box == PhysicsBody::Box::UprightCapsule && SweepSolid::Upright(pose.getBasis());
    // Equal values mean the state has flipped. A new body has `tilted` false; if it leans,
    // `upright` is false too, so it is marked and counted. On the next call the two differ and the
    // count stays.
    if (upright == body.tilted) {
        body.tilted = !upright;
        _tiltedCharacters += body.tilted ? 1 : -1;
    }
    glm::vec3 center = BulletMath::ToGlm(pose.getOrigin());
    if (!upright) {
        if (body.gridId != CharacterGrid::None) {
            _characters.Remove(body.gridId);
            body.gridId = CharacterGrid::None;
        }
        return;
    }
    if (body.gridId == CharacterGrid::None) {
        // The last argument is half the straight part of the capsule: with radius 0.5 and a box
        // half height of 1.25 it is 0.75.
        body.gridId = _characters.Insert(&body, center, body.boxHalf.x, body.boxHalf.y - body.boxHalf.x);
    } else if (center != body.gridCenter) { // a move of its own put it there already
        _characters.Move(body.gridId, center);
    }
    body.gridCenter = center;
}

void PhysicsWorld::DescribeBox(PhysicsBody& body) {
    body.box = PhysicsBody::Box::Bullet;
    if (!body.shape) {
        return;
    }
    const btCollisionShape& shape = *body.shape;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        float r = static_cast<const btSphereShape&>(shape).getRadius();
        body.box = PhysicsBody::Box::Sphere;
        body.boxHalf = glm::vec3(r);
    } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        float r = capsule.getRadius();
        int axis = capsule.getUpAxis();
        body.box = axis == 1 ? PhysicsBody::Box::UprightCapsule : PhysicsBody::Box::Capsule;
        body.boxHalf = glm::vec3(r);
        // Along its axis the capsule reaches past the straight part by one radius: radius 0.5 and
        // half height 0.75 on the Y axis give (0.5, 1.25, 0.5).
        body.boxHalf[axis] = r + capsule.getHalfHeight();
    }
}

// Does nothing on a body already destroyed. Joints and the solid list go first since they refer to
// the object, which must leave the world before it is freed; the shape goes after the object that
// points at it. `rigidbody` is cleared at the end because Rigid() depends on it.
void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    if (!body.object) {
        return;
    }
    BreakJointsOf(body);
    UnlistSolid(body);
    if (body.gridId != CharacterGrid::None) {
        _characters.Remove(body.gridId);
        body.gridId = CharacterGrid::None;
    }
    if (body.tilted) {
        body.tilted = false;
        --_tiltedCharacters;
    }
    if (btRigidBody* rigid = body.Rigid()) {
        _world->removeRigidBody(rigid);
        auto it = std::find(_dynamic.begin(), _dynamic.end(), &body);
        if (it != _dynamic.end()) {
            _dynamic.erase(it);
        }
        // Gives up the role of simulated shape only if this collider holds it, so that a collider
        // created later can take it.
        if (body.rigidbody->_collider.Get() == body.collider) {
            body.rigidbody->_collider.Reset();
        }
    } else {
        _world->removeCollisionObject(body.object.get());
    }
    body.object.reset();
    body.shape.reset();
    body.rigidbody = nullptr;
}

// ---- joints ------------------------------------------------------------------

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    if (!joint._registered) {
        joint._registered = true;
        _joints.push_back(&joint);
    }
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    BreakJoint(joint);
    auto it = std::find(_joints.begin(), _joints.end(), &joint);
    if (it != _joints.end()) {
        _joints.erase(it);
    }
    joint._registered = false;
}

// Drops the constraint but keeps the joint listed along with its stored frame, so FormJoints makes
// it anew in a later step. RemoveJoint is what takes it off the list.
void PhysicsWorld::BreakJoint(CharacterJoint& joint) {
    if (joint._constraint) {
        _world->removeConstraint(joint._constraint.get());
        joint._constraint.reset();
    }
}

void PhysicsWorld::BreakJointsOf(PhysicsBody& body) {
    btRigidBody* rigid = body.Rigid();
    if (rigid == nullptr) {
        return;
    }
    for (CharacterJoint* j : _joints) {
        if (j->_constraint &&
            (&j->_constraint->getRigidBodyA() == rigid || &j->_constraint->getRigidBodyB() == rigid)) {
            BreakJoint(*j);
        }
    }
}

// Runs after the sync, as the frames are worked out from the bodies' current poses. A joint whose
// two sides are not both in the world as rigid bodies is passed over and tried again each step.
void PhysicsWorld::FormJoints() {
    for (CharacterJoint* j : _joints) {
        if (j->_constraint) {
            continue;
        }
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->_connectedBody.Get();
        Collider* ca = own != nullptr ? own->AttachedCollider() : nullptr;
        Collider* cb = other != nullptr ? other->AttachedCollider() : nullptr;
        if (ca == nullptr || cb == nullptr || ca->_body == nullptr || cb->_body == nullptr || ca == cb) {
            continue;
        }
        btRigidBody* a = ca->_body->Rigid();
        btRigidBody* b = cb->_body->Rigid();
        if (a == nullptr || b == nullptr) {
            continue;
        }
        Transform* t = j->GetTransform();
        // A zero axis cannot be normalized, so X stands in for it.
        glm::vec3 worldAxis =
            glm::normalize(t->TransformDirection(glm::length(j->_axis) > 0 ? j->_axis : glm::vec3(1, 0, 0)));
        // Bullet's cone-twist joint twists about the X axis of its frame, so the frame is turned
        // to bring X onto the joint's axis.
        btTransform world =
            BulletMath::Pose(t->TransformPoint(j->_anchor), Rotation::FromToRotation({1, 0, 0}, worldAxis));
        btTransform frameA = a->getWorldTransform().inverse() * world;
        // The place of the joint in the other body is recorded once and reused. A joint formed
        // again after a rebuild thus keeps its first rest pose instead of adopting whatever pose
        // the bodies have by then. With B unrotated at (0, 2, 0) and the anchor at (0, 1, 0), the
        // stored position is (0, -1, 0).
        if (!j->_hasFrames) {
            btTransform frameB = b->getWorldTransform().inverse() * world;
            j->_frameBPosition = BulletMath::ToGlm(frameB.getOrigin());
            j->_frameBRotation = BulletMath::ToGlm(frameB.getRotation());
            j->_hasFrames = true;
        }
        btTransform frameB = BulletMath::Pose(j->_frameBPosition, j->_frameBRotation);
        auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        float swing = glm::radians(std::clamp(j->_swingLimit, 0.0f, 180.0f));
        // Bullet takes one twist span for both directions, so the wider limit counts: -20 and 70
        // give 70 degrees either way.
        float twist = glm::radians(
            std::clamp(std::max(std::abs(j->_lowTwistLimit), std::abs(j->_highTwistLimit)), 0.0f, 180.0f));
        cone->setLimit(swing, swing, twist);
        // The second argument turns off collisions between the two joined bodies.
        _world->addConstraint(cone.get(), true);
        j->_constraint = std::move(cone);
    }
}

// ---- the step ----------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    uint64_t layerChanges = SceneObject::LayerChanges();
    bool layersMoved = layerChanges != _seenLayerChanges;
    _seenLayerChanges = layerChanges;
    bool shapesChanged = _rebuildPending;
    // Cleared before the pass, so a change marked while it runs is kept for the next one.
    _rebuildPending = false;
    SyncAll(true, shapesChanged, layersMoved);
    _syncedVersion = Transform::LatestVersion();
    // A full sync covers everything a sweep needs, so both versions move forward.
    _sweepVersion = _syncedVersion;
}

void PhysicsWorld::SyncMoved() {
    if (_rebuildPending || _syncedVersion != Transform::LatestVersion() ||
        SceneObject::LayerChanges() != _seenLayerChanges) {
        SyncTransforms();
    }
}

void PhysicsWorld::SyncForSweep() {
    if (_rebuildPending || SceneObject::LayerChanges() != _seenLayerChanges) {
        SyncTransforms();
        return;
    }
    if (_sweepVersion == Transform::LatestVersion()) {
        return;
    }
    // Sweeps pass through triggers, which wait for the step or the next query: in a
    // horde every enemy carries one, and this runs before the first move of each frame.
    SyncAll(false, false, false);
    // `_syncedVersion` stays behind on purpose: the next full sync still sees that triggers have
    // moved.
    _sweepVersion = Transform::LatestVersion();
}

// Lets a character's own move skip the next sweep sync, provided nothing else is out of date. With
// `_sweepVersion` 40 and the latest version 40 before the move, the grid entry is moved and the
// version after the move is adopted. Had something else moved, the version before would be 41 and
// the sync must run. Children would have moved along, so they rule out the shortcut too.
void PhysicsWorld::CharacterMoved(Collider& character, uint64_t latestBefore, const glm::vec3& center) {
    PhysicsBody* own = character._body;
    if (own == nullptr || own->gridId == CharacterGrid::None || latestBefore != _sweepVersion ||
        _rebuildPending || character.GetTransform()->ChildCount() > 0) {
        return; // the next sync has more to do than this object
    }
    for (PhysicsBody* b = own->sibling; b != own; b = b->sibling) {
        // A trigger on the same object can wait for the full sync, but another solid collider has
        // moved too and sweeps must see it.
        if (!b->trigger) {
            return;
        }
    }
    _characters.Move(own->gridId, center);
    own->gridCenter = center;
    _sweepVersion = Transform::LatestVersion();
}

void PhysicsWorld::SyncAll(bool triggers, bool shapesChanged, bool layersMoved) {
    SyncPass::Settings settings{triggers, _steps, _settings.shareSyncFrom};
    // Any object's layer change is seen here, most often a copy's as it is made, before
    // its colliders join: finding out which bodies it concerns costs a look at each one's
    // object, and finding none lets the sync go on as usual.
    bool careful =
        (shapesChanged || layersMoved) &&
        _pass.MarkRebuilds(_slots.size(), settings.shareFrom, [&](size_t i) {
            const SyncSlot& s = _slots[i];
            return (shapesChanged && _bodies[i]->shapeDirty) || (layersMoved && s.owner->Layer() != s.layer);
        });
    if (!careful && !_settings.syncOneByOne) {
        _pass.PlanAll(_slots, _bullet->broadphase, settings);
        ApplySync();
        return;
    }
    // A rebuild adds to the broadphase and the pair cache, so each object is rebuilt,
    // planned and applied before the next, in the order of the bodies.
    for (size_t leader = 0; leader < _slots.size(); ++leader) {
        // Entering only at leaders handles each object once; its other bodies are reached through
        // `next`.
        if (!_slots[leader].leader) {
            continue;
        }
        size_t i = leader;
        do {
            // The rebuild comes before planning, so the plan works from the fresh slot.
            if (careful && _pass.MustRebuild(i)) {
                Rebuild(*_bodies[i]->collider);
            }
            i = _slots[i].next;
        } while (i != leader);
        _pass.PlanObject(_slots, leader, _bullet->broadphase, settings);
        ApplySync();
    }
}

void PhysicsWorld::ApplySync() {
    _pass.ForEachWork([this](const SyncWork& w) {
        const SyncSlot& s = _slots[w.slot];
        if ((w.what & SyncWork::Rebuild) != 0) {
            Rebuild(*_bodies[w.slot]->collider);
            // Adding the body to the world again has given it its box and its grid entry, so
            // nothing else is left to apply.
            return;
        }
        if ((w.what & SyncWork::BulletBox) != 0) {
            _world->updateSingleAabb(s.object);
        } else if ((w.what & SyncWork::Box) != 0) {
            // Naming the class makes this a direct call instead of a virtual one.
            _bullet->broadphase.LayeredBroadphase::setAabb(s.proxy, w.boxMin, w.boxMax, &_bullet->dispatcher);
        }
        if ((w.what & SyncWork::Character) != 0) {
            PlaceCharacter(*_bodies[w.slot]);
        }
    });
    // Keeps a flag that is already set: when objects are synced one by one, a later object without
    // moved solids must not wipe out an earlier one's change.
    _solidsChanged = _solidsChanged || _pass.SolidsMoved();
}

void PhysicsWorld::PullDynamicBodies() {
    if (_dynamic.empty()) {
        return;
    }
    // Parents first, so a limb's pose is not moved again by its parent limb afterwards.
    std::sort(_dynamic.begin(), _dynamic.end(),
              [](PhysicsBody* x, PhysicsBody* y) { return Depth(x->transform) < Depth(y->transform); });
    for (PhysicsBody* b : _dynamic) {
        btRigidBody* rigid = b->Rigid();
        if (!rigid->isActive()) {
            continue;
        }
        const btTransform& pose = rigid->getWorldTransform();
        glm::quat q = BulletMath::ToGlm(pose.getRotation());
        // Takes the collider's centre offset back out. With centre (0, 1, 0), scale 2, no rotation
        // and the body at (5, 3, 0), the transform goes to (5, 1, 0).
        glm::vec3 offset = q * (b->collider->Center() * b->transform->LossyScale());
        b->transform->SetPositionAndRotation(BulletMath::ToGlm(pose.getOrigin()) - offset, q);
        PlaceCharacter(*b);
    }
    // Versions are read once all poses are written, so the next sync does not mistake the
    // simulation's own writes for moves.
    for (PhysicsBody* b : _dynamic) {
        _slots[b->index].syncedVersion = b->transform->Version();
    }
}

void PhysicsWorld::CollectContacts(std::vector<ContactPair>& out) {
    out.clear();
    btDispatcher* dispatcher = _world->getDispatcher();
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        int best = -1;
        float bestDistance = FLT_MAX;
        // Looks for the deepest point, the one with the smallest distance, negative while the
        // shapes overlap. An empty manifold leaves `best` at -1.
        for (int p = 0; p < points; ++p) {
            float d = m->getContactPoint(p).getDistance();
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        if (best < 0 || bestDistance > _settings.contactTolerance) {
            continue;
        }
        PhysicsBody* x = BodyOf(m->getBody0());
        PhysicsBody* y = BodyOf(m->getBody1());
        if (x == nullptr || y == nullptr) {
            continue;
        }
        const btManifoldPoint& cp = m->getContactPoint(best);
        // Bullet may hold a pair either way round; ordering by serial gives it the same key in
        // every step. With serials 7 and 4, the body with 4 becomes `a`.
        bool swapped = x->serial > y->serial;
        PhysicsBody* a = swapped ? y : x;
        PhysicsBody* b = swapped ? x : y;
        ContactPair pair;
        pair.key = ContactPair::KeyOf(a->serial, b->serial);
        pair.a = a->collider;
        pair.b = b->collider;
        pair.aHandle = a->handle;
        pair.bHandle = b->handle;
        pair.kind = a->collider->IsTrigger() || b->collider->IsTrigger() ? ContactKind::Trigger
                                                                         : ContactKind::Collision;
        pair.point = BulletMath::ToGlm(cp.getPositionWorldOnB());
        // Bullet's normal points from body 1 towards body 0.
        glm::vec3 normal = BulletMath::ToGlm(cp.m_normalWorldOnB);
        // After the ordering the normal points from `b` towards `a` in both cases.
        pair.normal = swapped ? -normal : normal;
        out.push_back(pair);
    }
}

void PhysicsWorld::Step(float deltaTime) {
    // Raised ahead of the sync, so whatever its handlers move still counts in this step.
    OnBeforeStep.Raise(deltaTime);
    SyncTransforms();
    FormJoints();
    // Without a body to simulate, the step would find the same overlaps and pay for
    // islands and the solver on top.
    if (deltaTime > 0 && !_dynamic.empty()) {
        // Zero substeps makes Bullet advance by the whole of deltaTime in a single step.
        _world->stepSimulation(deltaTime, 0);
        PullDynamicBodies();
        _solidsChanged = true; // the simulated bodies moved
    } else {
        _world->performDiscreteCollisionDetection();
    }
    CollectContacts(_scratch);
    ++_steps;
    std::vector<ContactEvent> events;
    // The vector is moved away here; CollectContacts clears it first, which makes it usable again
    // in the next step.
    _contacts.Replace(std::move(_scratch), events);
    Deliver(events);
}

// ---- reports -----------------------------------------------------------------

namespace {

void DeliverTo(const ContactEvent& e, bool toA) {
    const ContactPair& p = e.pair;
    Collider* self = toA ? p.a : p.b;
    Collider* other = toA ? p.b : p.a;
    ObjectHandle selfHandle = toA ? p.aHandle : p.bHandle;
    ObjectHandle otherHandle = toA ? p.bHandle : p.aHandle;
    // The pair holds plain pointers, so the handles are checked before either collider is touched.
    if (!Object::IsAlive(selfHandle) || !Object::IsAlive(otherHandle)) {
        return;
    }
    // Gathered before any call, as a handler may change the list of components being walked. Each
    // reference is looked up again just before its turn.
    std::vector<Ref<Component>> listeners;
    for (auto& c : self->GetSceneObject()->Components()) {
        if (dynamic_cast<TriggerListener*>(c.get()) != nullptr) {
            listeners.emplace_back(c.get());
        }
    }
    Collision collision;
    collision.collider = other;
    if (e.enter) {
        collision.point = p.point;
        // Turned so that the receiver sees it pointing from the other collider towards itself. An
        // exit carries the collider only.
        collision.normal = toA ? p.normal : -p.normal;
    }
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) {
            continue;
        }
        // An earlier listener may have destroyed the other collider, in which case the remaining
        // ones are not called.
        if (!Object::IsAlive(otherHandle)) {
            return;
        }
        auto* l = dynamic_cast<TriggerListener*>(c);
        if (p.kind == ContactKind::Trigger) {
            if (e.enter) {
                SceneHost::Guard("OnTriggerEnter", c, [&] { l->OnTriggerEnter(*other); });
            } else {
                SceneHost::Guard("OnTriggerExit", c, [&] { l->OnTriggerExit(*other); });
            }
        } else if (e.enter) {
            SceneHost::Guard("OnCollisionEnter", c, [&] { l->OnCollisionEnter(collision); });
        } else {
            SceneHost::Guard("OnCollisionExit", c, [&] { l->OnCollisionExit(collision); });
        }
    }
}

} // namespace

void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    // Handlers may switch colliders off (ending contacts at once) or move them; an
    // enter whose contact already ended in the meantime is dropped.
    for (const ContactEvent& e : events) {
        // Bit 1 stands for side `a` and bit 2 for `b`, so an exit with sides 1 goes to `a` alone.
        // For an enter, `b` is asked about only after the handlers of `a` have run, so a contact
        // they end is not announced to `b`.
        if (e.enter ? _contacts.Announce(e.pair.key, e.pair.kind, 1) : (e.sides & 1) != 0) {
            DeliverTo(e, true);
        }
        if (e.enter ? _contacts.Announce(e.pair.key, e.pair.kind, 2) : (e.sides & 2) != 0) {
            DeliverTo(e, false);
        }
    }
}

} // namespace Platform
