#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Platform {

// A flat ribbon through its points that always faces the camera, unlit, with width
// and colour blended from start to end. Points are in world space unless
// useWorldSpace is off, then in the object's space.
class LineRenderer : public Behaviour {
public:
    static constexpr std::string_view ContentName = "LineRenderer";
    void Reflect(Fields& f) override;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return _positions; }
    std::vector<glm::vec3> WorldPositions() const;

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    void SetWidths(float start, float end) { _startWidth = start, _endWidth = end; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColor(Color c) { _startColor = _endColor = c; }
    void SetColors(Color start, Color end) { _startColor = start, _endColor = end; }
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec3> _positions{{0, 0, 0}, {0, 0, 1}};
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    bool _useWorldSpace = true;
};

} // namespace Platform
