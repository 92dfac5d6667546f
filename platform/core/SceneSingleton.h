#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Platform {

// The place of a component the game runs one of at a time. The first to claim it holds
// it while it lives; a later one finds it taken and destroys its own scene object, so a
// scene authored with a duplicate still runs one. A holder that was destroyed, alone or
// with its scene object, leaves the place empty for the next one to claim.
template <class T> class SceneSingleton {
public:
    // The live holder, or null.
    T* Get() const { return _holder.Get(); }

    // Called from the candidate's Awake, before it sets anything up. False when another
    // live instance holds the place: the candidate's scene object is then on its way
    // out (at the end of the frame) and the candidate must do nothing more.
    bool Claim(T* candidate) {
        T* holder = _holder.Get();
        if (holder != nullptr && holder != candidate) {
            SceneObject::Destroy(candidate->GetSceneObject());
            return false;
        }
        _holder = candidate;
        return true;
    }

private:
    Ref<T> _holder;
};

} // namespace Platform
