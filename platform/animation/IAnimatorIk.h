#pragma once

namespace Platform {

class Animator;

// Implemented by components beside an animator that place its IK goals. The animator
// calls it each time it has sampled a pose, before the goals are solved.
class IAnimatorIk {
public:
    virtual ~IAnimatorIk() = default;
    virtual void OnAnimatorIk(Animator& animator) = 0;
};

} // namespace Platform
