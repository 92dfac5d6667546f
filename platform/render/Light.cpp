/*
 * Keeps the enabled lights in a shared list and turns the front one into the lighting values for a
 * frame. Enabling and disabling maintain that list, and Current reads it afresh on every call.
 */
#include "platform/render/Light.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"

namespace Platform {

void Light::Reflect(Fields& f) {
    f("color", _color);
    f("intensity", _intensity);
    f("ambientColor", _ambient);
}

void Light::OnEnable() {
    ActiveList<Light>::Add(this);
}
void Light::OnDisable() {
    ActiveList<Light>::Remove(this);
}

LightSetup Light::Current() {
    LightSetup setup;
    const auto& lights = ActiveList<Light>::Items();
    // Ambient comes from the same front light, so a second light's ambient has no effect. An empty
    // list leaves LightSetup's own defaults.
    if (!lights.empty()) {
        const Light* l = lights.front();
        setup.direction = l->GetTransform()->Forward();
        setup.color = l->_color;
        setup.intensity = l->_intensity;
        setup.ambient = l->_ambient;
    }
    return setup;
}

} // namespace Platform
