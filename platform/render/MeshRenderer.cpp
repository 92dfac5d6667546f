#include "platform/render/MeshRenderer.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/render/ImpostorSource.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Platform {

static_assert(sizeof(MeshRenderer) <= 128, "a horde's parts fill the allocator's 128-byte class");

void MeshRenderer::Reflect(Fields& f) {
    f.Property<&MeshRenderer::_mesh, &MeshRenderer::SetMesh>("mesh", *this);
    f("materials", _materials);
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _seenVersion = 0;
}

void MeshRenderer::OnEnable() {
    ActiveList<MeshRenderer>::Add(this);
    JoinNearestGroup();
}

void MeshRenderer::OnParentChanged() {
    if (IsActiveAndEnabled()) {
        JoinNearestGroup();
    }
}

void MeshRenderer::JoinNearestGroup() {
    ImpostorSource* group = GetComponentInParent<ImpostorSource>();
    if (group != nullptr && group->IsActiveAndEnabled()) {
        group->Join(this);
    } else if (_group != nullptr) {
        _group->Leave(this);
    }
}
void MeshRenderer::OnDisable() {
    ActiveList<MeshRenderer>::Remove(this);
    if (_group != nullptr) {
        _group->Leave(this);
    }
}

void MeshRenderer::Refresh() const {
    const Transform* t = GetTransform();
    uint64_t version = t->Version();
    uint64_t meshVersion = _mesh ? _mesh->Version() : 0;
    if (version == _seenVersion && meshVersion == _seenMeshVersion) {
        return;
    }
    _seenVersion = version;
    _seenMeshVersion = meshVersion;
    const glm::mat4 world = t->LocalToWorldMatrix();
    if (_mesh) {
        _boundsCenter = _mesh->WorldBoundsCenter(world);
        _boundsRadius = _mesh->WorldBoundsRadius(world);
    } else {
        _boundsCenter = glm::vec3(world[3]);
        _boundsRadius = 0;
    }
}

// The transform keeps its world matrix up to date already; a copy per renderer would cost a
// horde of many-part characters megabytes for nothing.
glm::mat4 MeshRenderer::WorldMatrix() const {
    Refresh();
    return GetTransform()->LocalToWorldMatrix();
}

glm::vec3 MeshRenderer::WorldBoundsCenter() const {
    Refresh();
    return _boundsCenter;
}

float MeshRenderer::WorldBoundsRadius() const {
    Refresh();
    return _boundsRadius;
}

} // namespace Platform
