/*
 * Measures how fast the kinematic bodies of a rig move from frame to frame and gives a body that
 * speed once it is found dynamic. Refresh lists the bodies of the subtree; LateUpdate keeps their
 * last position, speed and state.
 */
#include "platform/animation/RagdollBones.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

namespace {
void Collect(Transform& t, std::vector<Rigidbody*>& out) {
    if (auto* body = t.GetSceneObject()->GetComponent<Rigidbody>()) {
        out.push_back(body);
    }
    for (Transform* child : t.Children()) {
        Collect(*child, out);
    }
}
} // namespace

void RagdollBones::Refresh() {
    std::vector<Rigidbody*> bodies;
    Collect(*GetTransform(), bodies);
    // Measured speeds are dropped with the old list, so a bone needs two more frames before it has
    // one again.
    _bones.clear();
    for (Rigidbody* body : bodies) {
        Bone bone;
        bone.body = body;
        bone.wasKinematic = body->IsKinematic();
        _bones.push_back(bone);
    }
}

void RagdollBones::LateUpdate() {
    const float dt = Time::DeltaTime();
    for (Bone& bone : _bones) {
        Rigidbody* body = bone.body.Get();
        if (body == nullptr) {
            continue;
        }
        const glm::vec3 position = body->GetTransform()->Position();
        const bool kinematic = body->IsKinematic();
        if (kinematic) {
            // A paused frame (dt 0) keeps the last speed rather than dividing by zero.
            if (bone.seen && dt > 0) {
                bone.velocity = (position - bone.lastPosition) / dt;
            }
        } else if (bone.wasKinematic) {
            // The speed dates from the last kinematic frame: 0.1 units moved in 0.02 s hands over
            // 5 units per second.
            body->SetVelocity(bone.velocity);
        }
        bone.lastPosition = position;
        bone.wasKinematic = kinematic;
        // Until this is set, lastPosition is still zero and a speed taken from it would be a leap
        // from the origin.
        bone.seen = true;
    }
}

} // namespace Platform
