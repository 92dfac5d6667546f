#pragma once

#include "tools/characterbaker/Node.h"

#include <map>
#include <string>

namespace CharacterBaker {

// The materials of the generated characters: each named colour becomes one file under
// materials/characters/, shared by every part that uses it so the batches stay few.
class Palette {
public:
    // The asset path of a lit, flat colour; registers it on first use.
    std::string Color(const std::string& name, Vec3 rgb);
    // A colour that glows: lit, plus the same colour emitted, so it reads in shadow too.
    std::string Glow(const std::string& name, Vec3 rgb);
    const std::map<std::string, nlohmann::json>& Files() const { return _files; }

private:
    std::string Add(const std::string& name, nlohmann::json material);
    std::map<std::string, nlohmann::json> _files; // asset path -> material
};

} // namespace CharacterBaker
