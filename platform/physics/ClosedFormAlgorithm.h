#pragma once

#include "platform/physics/PairContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;
class btCollisionObjectWrapper;

namespace Platform {

// A pair of convex shapes whose deepest point has a closed form, kept as one fresh point
// a step: the pairs a horde is made of are triggers and moved colliders, which need no
// history, and are many. Pairs with a body the simulation moves keep Bullet's general
// path, whose persistent points keep resting contacts stable.
class ClosedFormAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // The contact with the shape of the pair's leading type as A.
    using Finder = PairContact (*)(const btCollisionObjectWrapper& lead,
                                   const btCollisionObjectWrapper& other);

    ClosedFormAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, int leadType, Finder find);
    ~ClosedFormAlgorithm() override;
    ClosedFormAlgorithm(const ClosedFormAlgorithm&) = delete;
    ClosedFormAlgorithm& operator=(const ClosedFormAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes the closed form for pairs of plain colliders, and asks Bullet's own functions
    // for the rest, in the order the pair comes in.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(int lead, int other, Finder closedForm, btCollisionConfiguration& configuration);
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

        int leadType;
        int otherType;
        Finder find;
        btCollisionAlgorithmCreateFunc* leadFirst;
        btCollisionAlgorithmCreateFunc* leadSecond;
    };

private:
    btPersistentManifold* _manifold = nullptr;
    int _leadType;
    Finder _find;
};

} // namespace Platform
