/*
 * Lists the shadow's authored fields, and adds it to the list of active shadows when enabled and
 * removes it when disabled.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/ActiveList.h"
#include "platform/reflect/Fields.h"

namespace Platform {

void BlobShadow::Reflect(Fields& f) {
    f("radius", _radius);
    f("opacity", _opacity);
    f("groundHeight", _groundHeight);
}

void BlobShadow::OnEnable() {
    ActiveList<BlobShadow>::Add(this);
}
void BlobShadow::OnDisable() {
    ActiveList<BlobShadow>::Remove(this);
}

} // namespace Platform
