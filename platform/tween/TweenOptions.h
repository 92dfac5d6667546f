#pragma once

#include "platform/math/Color.h"
#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <utility>
#include <variant>

namespace Platform {

// How the repetitions of a looping tween run: each from the start again, back and
// forth, or each continuing from where the last ended.
enum class LoopType : int32_t { Restart, Yoyo, Incremental };

// Shortest takes the short way to the end orientation; FullAngle turns through the
// whole difference of the Euler angles, several turns if the angles ask for it.
enum class RotateMode : int32_t { Shortest, FullAngle };

// When a tween advances. The frame has one tween phase, after the late updates, so
// Normal, Late and Fixed all advance there with the frame's time; Manual tweens
// advance only through TweenManager::ManualUpdate.
enum class UpdateType : int32_t { Normal, Late, Fixed, Manual };

// Full: every shake step picks a fresh direction (within the randomness of the
// reverse of the last one). Harmonic: the steps swing back and forth more evenly.
enum class ShakeRandomness : int32_t { Full, Harmonic };

// A start value handed to Tween::From.
using TweenValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4, Color, glm::quat>;

template <> struct EnumNames<LoopType> {
    static constexpr std::array<std::pair<LoopType, std::string_view>, 3> values{
        {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}}};
};

template <> struct EnumNames<RotateMode> {
    static constexpr std::array<std::pair<RotateMode, std::string_view>, 2> values{
        {{RotateMode::Shortest, "Shortest"}, {RotateMode::FullAngle, "FullAngle"}}};
};

template <> struct EnumNames<UpdateType> {
    static constexpr std::array<std::pair<UpdateType, std::string_view>, 4> values{
        {{UpdateType::Normal, "Normal"},
         {UpdateType::Late, "Late"},
         {UpdateType::Fixed, "Fixed"},
         {UpdateType::Manual, "Manual"}}};
};

template <> struct EnumNames<ShakeRandomness> {
    static constexpr std::array<std::pair<ShakeRandomness, std::string_view>, 2> values{
        {{ShakeRandomness::Full, "Full"}, {ShakeRandomness::Harmonic, "Harmonic"}}};
};

} // namespace Platform
