#include "platform/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <algorithm>
#include <cmath>
#include <new>

namespace Platform {

// Starts on a cache line: the tight box and the leaf's copy of its fattened box fill two
// lines, so a proxy that stays inside its leaf costs no visit to the tree's node.
struct alignas(64) LayeredBroadphase::Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    btDbvtNode* leaf = nullptr;
    btDbvtVolume fat; // the leaf's volume, kept equal to it
    Tree* tree = nullptr;

    static void* operator new(size_t size) { return ::operator new(size, std::align_val_t(alignof(Proxy))); }
    static void operator delete(void* p) { ::operator delete(p, std::align_val_t(alignof(Proxy))); }
};

namespace {

// Hands every leaf a search finds to a function, as Bullet's trees want a policy object.
template <typename F> struct LeafVisitor : btDbvt::ICollide {
    F& visit;
    explicit LeafVisitor(F& f) : visit(f) {}
    void Process(const btDbvtNode* leaf) override { visit(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

template <typename F>
void VisitLeaves(const btDbvt& tree, const btDbvtVolume& volume,
                 btAlignedObjectArray<const btDbvtNode*>& stack, F&& visit) {
    LeafVisitor<F> visitor(visit);
    tree.collideTVNoStackAlloc(tree.m_root, volume, stack, visitor);
}

} // namespace

LayeredBroadphase::LayeredBroadphase(btOverlappingPairCache& pairs) : LayeredBroadphase(pairs, Settings{}) {}

LayeredBroadphase::LayeredBroadphase(btOverlappingPairCache& pairs, const Settings& settings)
    : _pairs(pairs), _settings(settings) {
    // The shared tree of solids has to come first: TreeFor hands out the front tree without
    // looking at it.
    _trees.push_back(MakeTree(0, false, false));
}

LayeredBroadphase::~LayeredBroadphase() {
    // The world removes its objects (and so their proxies) first; any left are freed here.
    struct Collect : btDbvt::ICollide {
        std::vector<Proxy*> proxies;
        void Process(const btDbvtNode* leaf) override { proxies.push_back(static_cast<Proxy*>(leaf->data)); }
    } left;
    for (auto& tree : _trees) {
        if (tree->dbvt.m_root != nullptr) {
            btDbvt::enumLeaves(tree->dbvt.m_root, left);
        }
    }
    for (Proxy* p : left.proxies) {
        delete p;
    }
}

std::unique_ptr<LayeredBroadphase::Tree> LayeredBroadphase::MakeTree(int group, bool apart,
                                                                     bool transparent) const {
    auto tree = std::make_unique<Tree>();
    tree->group = group;
    tree->apart = apart;
    tree->transparent = transparent;
    // A leaf that outgrew its box is put back from a few levels above it rather than from
    // the root: movers stay close to where they were, and each level down is a cache miss.
    tree->dbvt.m_lkhd = _settings.reinsertLevels;
    return tree;
}

// Group 2 with mask 1 gives 2 & 1 = 0 and goes apart; with mask 3 it gives 2 and shares a tree.
// Trees are made on first need, and proxies can keep plain pointers to them because each has its
// own allocation, which stays put while the vector grows.
LayeredBroadphase::Tree& LayeredBroadphase::TreeFor(int group, int mask, bool transparent) {
    bool apart = (group & mask) == 0;
    if (!apart && !transparent) {
        return *_trees.front();
    }
    for (auto& tree : _trees) {
        if (tree->apart == apart && tree->transparent == transparent && (!apart || tree->group == group)) {
            return *tree;
        }
    }
    _trees.push_back(MakeTree(apart ? group : 0, apart, transparent));
    return *_trees.back();
}

bool LayeredBroadphase::IsSweepTransparent(int collisionFlags) {
    return (collisionFlags &
            (btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT)) != 0;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int /*shapeType*/, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* /*dispatcher*/) {
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++_nextId;
    auto* object = static_cast<const btCollisionObject*>(userPtr);
    bool transparent = object != nullptr && IsSweepTransparent(object->getCollisionFlags());
    proxy->tree = &TreeFor(collisionFilterGroup, collisionFilterMask, transparent);
    proxy->fat = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->leaf = proxy->tree->dbvt.insert(proxy->fat, proxy);
    FindPairs(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    proxy->tree->dbvt.remove(proxy->leaf);
    // The cache holds pointers to the proxy, so its pairs have to go before it is deleted.
    _pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    btVector3 delta = aabbMin - proxy->m_aabbMin;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (proxy->fat.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
        return;
    }
    // Fatten the leaf ahead of the proxy by room for its next few moves at this pace (at
    // most its own size), so it stays in the leaf for a while; an axis it barely moves on,
    // like a walker's height, stays tight, so the leaf does not reach into the floor's.
    btVector3 size = aabbMax - aabbMin;
    btVector3 below(_settings.margin, _settings.margin, _settings.margin);
    btVector3 above = below;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar room = std::min(std::abs(delta[axis]) * _settings.movesAhead, size[axis]);
        (delta[axis] > 0 ? above : below)[axis] += room;
    }
    proxy->fat = btDbvtVolume::FromMM(aabbMin - below, aabbMax + above);
    proxy->tree->dbvt.update(proxy->leaf, proxy->fat);
    _moved = true;
    FindPairs(*proxy);
}

bool LayeredBroadphase::MoveInLeaf(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                   const btVector3& aabbMax) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    if (!proxy->fat.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
        return false;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    return true;
}

void LayeredBroadphase::FindPairs(Proxy& proxy) {
    for (auto& tree : _trees) {
        // An apart group never pairs with itself, in any of its trees.
        bool ownGroup = proxy.tree->apart && tree->group == proxy.tree->group;
        if (tree->apart && (ownGroup || (tree->group & proxy.m_collisionFilterMask) == 0)) {
            continue;
        }
        VisitLeaves(tree->dbvt, proxy.fat, _stack, [&](btBroadphaseProxy* other) {
            if (other != &proxy) {
                _pairs.addOverlappingPair(&proxy, other);
            }
        });
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    auto visit = [&](btBroadphaseProxy* p) { rayCallback.process(p); };
    LeafVisitor<decltype(visit)> visitor(visit);
    for (auto& tree : _trees) {
        // The two box corners are the extents of a swept shape, by which Bullet widens each node's
        // bounds; both are zero for a plain ray.
        tree->dbvt.rayTestInternal(tree->dbvt.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                   rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, _stack,
                                   visitor);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& tree : _trees) {
        // Matches leaf volumes, so the callback can receive a proxy whose exact box lies just
        // outside the bounds.
        VisitLeaves(tree->dbvt, bounds, _stack, [&](btBroadphaseProxy* p) { callback.process(p); });
    }
}

void LayeredBroadphase::SolidsAabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                       btBroadphaseAabbCallback& callback) {
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& tree : _trees) {
        if (!tree->transparent) {
            VisitLeaves(tree->dbvt, bounds, _stack, [&](btBroadphaseProxy* p) { callback.process(p); });
        }
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (auto& tree : _trees) {
        // Each pass re-inserts one leaf to improve the tree, and larger trees get more: 250 leaves
        // give 1 + 2 = 3 passes. Leaf volumes stay as they are, so no pairs change.
        tree->dbvt.optimizeIncremental(1 + tree->dbvt.m_leaves / 100);
    }
    if (_moved) {
        DropSeparatedPairs(dispatcher);
        _moved = false;
    }
}

void LayeredBroadphase::DropSeparatedPairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    // From the back: a removal moves the last pair into the freed place, which was already checked.
    // The pairs lie in one array but their proxies all over the heap; ask for those a few
    // pairs ahead while this one is compared.
    constexpr int Ahead = 8;
    for (int i = pairs.size() - 1; i >= 0; --i) {
        if (i >= Ahead) {
            __builtin_prefetch(&static_cast<Proxy*>(pairs[i - Ahead].m_pProxy0)->fat);
            __builtin_prefetch(&static_cast<Proxy*>(pairs[i - Ahead].m_pProxy1)->fat);
        }
        auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
        if (!Intersect(a->fat, b->fat)) {
            _pairs.removeOverlappingPair(a, b, dispatcher);
        }
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds;
    for (const auto& tree : _trees) {
        if (tree->dbvt.m_root == nullptr) {
            continue;
        }
        if (any) {
            Merge(bounds, tree->dbvt.m_root->volume, bounds);
        } else {
            // The volume starts out without usable values, so the first root is copied and only
            // later ones are merged.
            bounds = tree->dbvt.m_root->volume;
            any = true;
        }
    }
    if (!any) {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

} // namespace Platform
