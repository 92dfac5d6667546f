#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialList.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

namespace Platform {

class Fields;
class Transform;

// One bone's worth of a character's reduced detail: the rigid parts on that bone joined
// into one coarser mesh, drawn at the bone with one material per submesh.
struct ReducedPart {
    Ref<Transform> bone;
    std::shared_ptr<Mesh> mesh;
    MaterialList materials; // shared with the clones of the character

    void Reflect(Fields& f);
    // Why the entry cannot be drawn, or empty when it can.
    std::string Fault() const;
};

} // namespace Platform
