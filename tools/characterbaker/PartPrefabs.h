#pragma once

#include "tools/characterbaker/Node.h"
#include "tools/characterbaker/Palette.h"

#include <string>
#include <utility>
#include <vector>

namespace CharacterBaker {

// Every hero's variant of each body part on its own, the same pieces the hero model hangs
// under its bones, so a skill's picture can show "this hero's hand" beside the skill's prop
// without carrying a rig. Files are prefabs/parts/<Part>_<Hero>.prefab.json.
class PartPrefabs {
public:
    // Path under the generated folder, and the part's object.
    static std::vector<std::pair<std::string, Node>> All(Palette& palette);
};

} // namespace CharacterBaker
