/*
 * Stores the authored colour and raycast flag, and hit-tests the pointer against the object's
 * rectangle; an object whose transform is not a RectTransform catches nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/reflect/Fields.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Graphic::Reflect(Fields& f) {
    f("color", _color);
    f("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::Rect() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

bool Graphic::CatchesPointer(glm::vec2 screen) const {
    RectTransform* rect = Rect();
    return _raycastTarget && IsActiveAndEnabled() && rect != nullptr && rect->ContainsWorldPoint(screen);
}

} // namespace Platform
