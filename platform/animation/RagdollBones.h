#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Platform {

class Rigidbody;

// Hands a rig of bone bodies between the animation and the physics. While a bone's
// body is kinematic it rides the animated bone (the physics world reads the bone's
// pose); the moment it turns dynamic the body leads and the bone follows it, and the
// body starts with the speed the animation gave the bone, so a character struck down
// mid-run falls forward instead of dropping on the spot.
//
// Sits on the rig's root object (a character's "Model") and finds the bodies on it
// and its descendants on its first frame, or again on Refresh.
class RagdollBones : public Behaviour {
public:
    static constexpr std::string_view ContentName = "RagdollBones";
    void Refresh();
    int BodyCount() const { return static_cast<int>(_bones.size()); }

protected:
    void Start() override { Refresh(); }
    // After the animation pass, so the speed it measures is the animation's.
    void LateUpdate() override;

private:
    struct Bone {
        Ref<Rigidbody> body;
        glm::vec3 lastPosition{0};
        glm::vec3 velocity{0};
        bool wasKinematic = true;
        bool seen = false;
    };
    std::vector<Bone> _bones;
};

} // namespace Platform
