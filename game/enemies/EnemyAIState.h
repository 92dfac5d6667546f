#pragma once

#include <cstdint>

namespace Game {

// Kept for content that names it; the AI's behaviour does not depend on it.
enum class EnemyAIState : int32_t {
    Idle = 0,
    Seeking = 1,
    OnPath = 2,
};

} // namespace Game
