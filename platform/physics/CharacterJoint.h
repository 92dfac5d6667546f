#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

class btTypedConstraint;

namespace Platform {

class Rigidbody;

// A ball joint with a swing cone and a twist range, tying this object's rigid body
// to `connectedBody` (a limb to its parent limb). The joint holds the pose the two
// bodies had when it first formed.
class CharacterJoint : public Component {
public:
    static constexpr std::string_view ContentName = "CharacterJoint";
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    bool IsFormed() const { return _constraint != nullptr; }

    void Reflect(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0};     // in this object's space
    glm::vec3 _axis{1, 0, 0}; // twist axis, in this object's space
    float _swingLimit = 45;   // degrees, both swing directions
    float _lowTwistLimit = -20;
    float _highTwistLimit = 20;

    bool _registered = false;
    bool _hasFrames = false;
    glm::vec3 _frameBPosition{0};
    glm::quat _frameBRotation{1, 0, 0, 0};
    std::unique_ptr<btTypedConstraint> _constraint;
};

} // namespace Platform
