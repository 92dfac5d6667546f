#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/ui/UiMesh.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {

class RectTransform;

// Something the interface draws inside its element's rectangle: it builds its
// triangles in local units and the UI renderer places them on the screen. A raycast
// target also catches the pointer over its rectangle.
class Graphic : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Graphic";
    void Reflect(Fields& f) override;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Set by the controls that drive this graphic (a button's state colours, a
    // toggle's mark), multiplied with the colour when drawn; never authored.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    RectTransform* Rect() const;
    // Whether a screen point falls on this graphic for the pointer.
    bool CatchesPointer(glm::vec2 screen) const;

    // The triangles in local units, coloured with the graphic's colour.
    virtual void PopulateMesh(UiMesh& mesh) const = 0;

private:
    // The flag last, so that a derived graphic's small fields share its padding.
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

} // namespace Platform
