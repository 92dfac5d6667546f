#pragma once

#include "platform/core/Behaviour.h"
#include <string_view>

namespace Platform {

// A soft dark disc on the ground under a character: cheap, stable and readable from
// above, where real shadow maps would cost more than a horde can afford. The disc
// lies on the plane y = groundHeight, under the object's position.
class BlobShadow : public Behaviour {
public:
    static constexpr std::string_view ContentName = "BlobShadow";
    void Reflect(Fields& f) override;

    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float Opacity() const { return _opacity; }
    void SetOpacity(float o) { _opacity = o; }
    float GroundHeight() const { return _groundHeight; }
    void SetGroundHeight(float y) { _groundHeight = y; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _radius = 0.6f;
    float _opacity = 0.45f;
    float _groundHeight = 0.0f;
};

} // namespace Platform
