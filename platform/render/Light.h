#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/RenderBackend.h"
#include <string_view>

namespace Platform {

// The scene's directional light, shining along its object's forward. It also carries
// the scene's ambient term, so a scene file sets all its lighting in one place. With
// several lights the first one enabled is used; with none, a soft light from above.
class Light : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Light";
    void Reflect(Fields& f) override;

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Color AmbientColor() const { return _ambient; }
    void SetAmbientColor(Color c) { _ambient = c; }

    // The lighting the renderer uses this frame.
    static LightSetup Current();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    Color _ambient{0.4f, 0.4f, 0.45f, 1};
};

} // namespace Platform
