#pragma once

namespace Game {

// Makes the enemies' components and settings known to content.
class EnemyTypes {
public:
    static void Register();
};

} // namespace Game
