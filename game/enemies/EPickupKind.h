#pragma once

#include <cstdint>

namespace Game {

enum class EPickupKind : int32_t { Experience = 0, Heart = 1 };

// For logs and event files, which should read as words rather than numbers.
constexpr const char* PickupKindName(EPickupKind kind) {
    return kind == EPickupKind::Experience ? "experience" : "heart";
}

} // namespace Game
