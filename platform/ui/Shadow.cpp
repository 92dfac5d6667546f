/*
 * Builds a copy of the mesh, moves and recolours every vertex of it, then appends the untouched
 * original, so the copy comes first in drawing order and lies behind.
 */
#include "platform/ui/Shadow.h"

#include "platform/reflect/Fields.h"

namespace Platform {

void Shadow::Reflect(Fields& f) {
    f("effectColor", _effectColor);
    f("effectDistance", _effectDistance);
    f("useGraphicAlpha", _useGraphicAlpha);
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    UiMesh shadow;
    shadow.Append(mesh);
    for (UiVertex& v : shadow.Vertices()) {
        v.position += _effectDistance;
        float alpha = _useGraphicAlpha ? _effectColor.a * v.color.a : _effectColor.a;
        v.color = _effectColor.WithAlpha(alpha);
    }
    shadow.Append(mesh);
    mesh = std::move(shadow);
}

} // namespace Platform
