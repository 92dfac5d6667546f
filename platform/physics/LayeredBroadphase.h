#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <memory>
#include <vector>

class btOverlappingPairCache;

namespace Platform {

// Bullet's bounding-volume trees, split by filter group. A proxy whose own group is
// not in its mask can never pair with another proxy of that group, so all such
// proxies of one group share a tree of their own that is never searched on their
// behalf; everything else shares one tree. In a packed horde whose enemies ignore
// each other, nearly every box overlap is between two enemies, and a single tree
// would find and reject each of them whenever one of the two moved.
//
// Triggers and character capsules also keep to trees of their own, so a character's
// sweep, which walks through the one and finds the other in the character grid, asks
// only the trees of the solids it may hit.
//
// Pairs are found when a proxy's (fattened) box grows out of its leaf, and dropped
// at the next pass once the two leaves no longer overlap, as Bullet's own tree
// broadphase does.
class LayeredBroadphase : public btBroadphaseInterface {
public:
    struct Settings {
        // Leaves are fattened by `margin` all round, and ahead of a moving proxy by this
        // many of its last move (at most its size), so steady movers stay in their leaf.
        btScalar margin = 0.05f;
        btScalar movesAhead = 20;
        // How far up the tree a leaf that left its box is re-inserted from (-1: the root).
        int reinsertLevels = 2;
    };

    // The pair cache is the caller's and must outlive the broadphase.
    explicit LayeredBroadphase(btOverlappingPairCache& pairs);
    LayeredBroadphase(btOverlappingPairCache& pairs, const Settings& settings);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // setAabb for a box that stays inside the proxy's leaf, which then touches the proxy
    // alone, so boxes of different proxies may be moved side by side. Returns false and
    // changes nothing when the box left the leaf: that takes setAabb.
    bool MoveInLeaf(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // aabbTest over the proxies that can block a character sweep: neither triggers nor
    // character capsules.
    void SolidsAabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                        btBroadphaseAabbCallback& callback);
    // Collision flags that keep a proxy out of SolidsAabbTest.
    static bool IsSweepTransparent(int collisionFlags);
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy;
    struct Tree {
        btDbvt dbvt;
        int group = 0;
        bool apart = false;       // its proxies never pair with each other
        bool transparent = false; // triggers and characters, which sweeps look through
    };

    std::unique_ptr<Tree> MakeTree(int group, bool apart, bool transparent) const;
    Tree& TreeFor(int group, int mask, bool transparent);
    void FindPairs(Proxy& proxy);
    void DropSeparatedPairs(btDispatcher* dispatcher);

    btOverlappingPairCache& _pairs;
    Settings _settings;
    std::vector<std::unique_ptr<Tree>> _trees;
    btAlignedObjectArray<const btDbvtNode*> _stack;
    int _nextId = 0;
    bool _moved = false;
};

} // namespace Platform
