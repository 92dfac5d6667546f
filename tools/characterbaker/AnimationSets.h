#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace CharacterBaker {

// The state machines over the clips, by asset path under animations/.
class AnimationSets {
public:
    static std::vector<std::pair<std::string, nlohmann::json>> All();
};

} // namespace CharacterBaker
