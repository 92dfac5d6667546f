/*
 * Keeps a renderer listed while it is enabled and attached to the nearest active group above it,
 * and answers where its mesh lies in the world. Enabling and reparenting both search for the group
 * again, and disabling leaves it. Matrix and bounds are read from the transform on each call, so
 * they follow its movement without any update step here.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/render/ImpostorSource.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

static_assert(sizeof(MeshRenderer) <= 96, "a horde's parts fill the allocator's 96-byte class");

void MeshRenderer::Reflect(Fields& f) {
    f("mesh", _mesh);
    f("materials", _materials);
}

void MeshRenderer::OnEnable() {
    ActiveList<MeshRenderer>::Add(this);
    JoinNearestGroup();
}

void MeshRenderer::OnParentChanged() {
    // A disabled renderer belongs in no group; OnEnable searches again from whatever parent it has
    // by then.
    if (IsActiveAndEnabled()) {
        JoinNearestGroup();
    }
}

void MeshRenderer::JoinNearestGroup() {
    ImpostorSource* group = GetComponentInParent<ImpostorSource>();
    if (group != nullptr && group->IsActiveAndEnabled()) {
        group->Join(this);
    } else if (_group != nullptr) {
        // No active group is above any more, so the old one must let go of this renderer.
        _group->Leave(this);
    }
}
void MeshRenderer::OnDisable() {
    ActiveList<MeshRenderer>::Remove(this);
    if (_group != nullptr) {
        _group->Leave(this);
    }
}

// The transform keeps its world matrix up to date already; a copy per renderer would cost a
// horde of many-part characters megabytes for nothing.
glm::mat4 MeshRenderer::WorldMatrix() const {
    return GetTransform()->LocalToWorldMatrix();
}

glm::vec3 MeshRenderer::WorldBoundsCenter() const {
    const glm::mat4 world = GetTransform()->LocalToWorldMatrix();
    // Without a mesh, the object's own position stands in, taken from the matrix's translation
    // column; the radius is then 0.
    return _mesh ? _mesh->WorldBoundsCenter(world) : glm::vec3(world[3]);
}

float MeshRenderer::WorldBoundsRadius() const {
    return _mesh ? _mesh->WorldBoundsRadius(GetTransform()->LocalToWorldMatrix()) : 0.0f;
}

} // namespace Platform
