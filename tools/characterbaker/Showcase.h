#pragma once

#include "tools/characterbaker/Palette.h"

namespace CharacterBaker {

// A still scene for judging the look: every hero's set of parts side by side, and the
// enemy frozen at telling frames of its clips.
class Showcase {
public:
    static nlohmann::json Scene(Palette& palette);
};

} // namespace CharacterBaker
