/*
 * Lists the bake settings as the surface's own fields, without a nested level.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/reflect/Fields.h"

namespace Platform {

void NavMeshSurface::Reflect(Fields& f) {
    _settings.Reflect(f);
}

} // namespace Platform
