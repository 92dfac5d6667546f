/*
 * Binds the obstacle's box to the field names used for reflection.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/reflect/Fields.h"

namespace Platform {

void NavMeshObstacle::Reflect(Fields& f) {
    f("center", _center);
    f("size", _size);
}

} // namespace Platform
