/*
 * Names the authored fields of a skill's info and finds the display text of enumeration values by
 * a linear search of their EnumNames table.
 */
#include "game/skills/SkillInfo.h"

#include "platform/reflect/Fields.h"
#include "platform/render/Sprite.h"

namespace Game {

namespace {
// The returned view points at a string literal, so it outlives the call.
template <class E> std::string_view NameOf(E value) {
    for (const auto& [v, name] : Platform::EnumNames<E>::values) {
        if (v == value) {
            return name;
        }
    }
    return "Unknown";
}
} // namespace

void SkillInfo::Reflect(Platform::Fields& f) {
    f("Name", _name);
    f("PartOfBody", _partOfBody);
    f("Icon", _icon);
    f("BodyPartIcon", _bodyPartIcon);
}

std::string_view HeroName(SkillInfo::EHero hero) {
    return NameOf(hero);
}

std::string_view PartOfBodyName(SkillInfo::EPartOfBody part) {
    return NameOf(part);
}

} // namespace Game
