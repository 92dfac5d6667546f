#pragma once

#include "tools/characterbaker/Clip.h"

namespace CharacterBaker {

// The hero's motion: standing, running, flying and riding the glider. Asset paths are
// "animations/hero_<file>.clip.json".
class HeroClips {
public:
    static std::vector<std::pair<std::string, Clip>> All();
};

// The enemy's motion: idle, run, three punches, three deaths, three victory dances.
class EnemyClips {
public:
    static std::vector<std::pair<std::string, Clip>> All();
};

} // namespace CharacterBaker
