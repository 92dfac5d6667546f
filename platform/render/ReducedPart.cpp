/*
 * Exposes a reduced part's three fields to reflection and checks whether the entry can be drawn,
 * reporting the first problem it meets.
 */
#include "platform/render/ReducedPart.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"

namespace Platform {

void ReducedPart::Reflect(Fields& f) {
    f("bone", bone);
    f("mesh", mesh);
    f("materials", materials);
}

std::string ReducedPart::Fault() const {
    if (!bone) {
        return "names no bone";
    }
    if (!mesh || mesh->SubmeshCount() == 0) {
        return "has no mesh";
    }
    // Spare materials are accepted, missing ones are not: 2 materials for 3 submeshes is a fault.
    if (static_cast<int>(materials.size()) < mesh->SubmeshCount()) {
        return "has " + std::to_string(materials.size()) + " materials for " +
               std::to_string(mesh->SubmeshCount()) + " submeshes";
    }
    for (const auto& m : materials) {
        if (!m) {
            return "has an empty material slot";
        }
    }
    return {};
}

} // namespace Platform
