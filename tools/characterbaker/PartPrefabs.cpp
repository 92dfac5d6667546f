/*
 * Builds the separate body parts of the patchwork look and then of each hero, pairing every part
 * with a path made from its node name. One palette is handed to all of them, so a material they
 * share is held once.
 */
#include "tools/characterbaker/PartPrefabs.h"

#include "tools/characterbaker/HeroLook.h"
#include "tools/characterbaker/HeroParts.h"

namespace CharacterBaker {

namespace {
void AddLook(std::vector<std::pair<std::string, Node>>& out, const HeroLook& look, Palette& palette) {
    HeroParts parts(look, palette);
    for (Node part : {parts.Head(), parts.Torso(), parts.LeftHand(), parts.RightHand(), parts.Legs()}) {
        // The name has to be read before the part is moved into the list.
        std::string name = part.Json()["name"].get<std::string>();
        out.emplace_back("prefabs/parts/" + name + ".prefab.json", std::move(part));
    }
}
} // namespace

std::vector<std::pair<std::string, Node>> PartPrefabs::All(Palette& palette) {
    std::vector<std::pair<std::string, Node>> out;
    AddLook(out, HeroLooks::Patchwork(), palette);
    for (const HeroLook& look : HeroLooks::Heroes()) {
        AddLook(out, look, palette);
    }
    return out;
}

} // namespace CharacterBaker
