#pragma once

#include "game/enemies/Enemy.h"

namespace Game {

// A kind of enemy that content can name; it behaves as every enemy does.
class EnemyTwo : public Enemy {};

} // namespace Game
