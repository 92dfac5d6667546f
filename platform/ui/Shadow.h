#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/ui/UiMesh.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {

// A copy of its object's graphic drawn behind it, offset by the effect distance
// (local units: x right, y up) in the effect colour. With useGraphicAlpha the
// shadow fades with the graphic's own alpha.
class Shadow : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Shadow";
    void Reflect(Fields& f) override;

    Color EffectColor() const { return _effectColor; }
    void SetEffectColor(Color c) { _effectColor = c; }
    glm::vec2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(glm::vec2 d) { _effectDistance = d; }
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use) { _useGraphicAlpha = use; }

    // Puts the shadow's triangles before the graphic's own.
    void ModifyMesh(UiMesh& mesh) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    glm::vec2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

} // namespace Platform
