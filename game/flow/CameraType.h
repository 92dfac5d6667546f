#pragma once

#include <cstdint>

namespace Game {

// Which view a camera rig gives; the rig behaves the same in either.
enum class CameraType : int32_t {
    Menu = 0,
    TopDown = 1,
};

} // namespace Game
