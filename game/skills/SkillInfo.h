#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace Platform {
class Fields;
class Sprite;
} // namespace Platform

namespace Game {

// Who a skill comes from and where on the body it goes. The value names of both
// enumerations are display text: the upgrade button shows them as they are spelled.
class SkillInfo {
public:
    enum class EHero : int32_t {
        Superman = 0,
        Spider = 1,
        Metalman = 2,
        Cyklop = 3,
        Magnetrix = 4,
        HumanScorch = 5,
        Flesh = 6,
        Goblinator = 7,
        Marmalorian = 8,
        DoctorStranger = 9,
        Revision = 10,
        Snore = 11,
        Lightsable = 12,
        CaptainShieldbearer = 13,
    };

    enum class EPartOfBody : int32_t {
        Head = 0,
        LeftHand = 1,
        RightHand = 2,
        Legs = 3,
        Torso = 4,
    };

    EHero Name() const { return _name; }
    EPartOfBody PartOfBody() const { return _partOfBody; }
    // Never read by the game: skill pictures are rendered from the skill's model.
    const std::shared_ptr<Platform::Sprite>& Icon() const { return _icon; }
    const std::shared_ptr<Platform::Sprite>& BodyPartIcon() const { return _bodyPartIcon; }

    // A hand skill uses the right hand only for RightHand; every other part means the left.
    bool UsesRightHand() const { return _partOfBody == EPartOfBody::RightHand; }

    void Reflect(Platform::Fields& f);

private:
    EHero _name = EHero::Superman;
    EPartOfBody _partOfBody = EPartOfBody::Head;
    std::shared_ptr<Platform::Sprite> _icon;
    std::shared_ptr<Platform::Sprite> _bodyPartIcon;
};

// The display text of a value: its name, or "Unknown" for a number that names none.
std::string_view HeroName(SkillInfo::EHero hero);
std::string_view PartOfBodyName(SkillInfo::EPartOfBody part);

} // namespace Game

template <> struct Platform::EnumNames<Game::SkillInfo::EHero> {
    using E = Game::SkillInfo::EHero;
    static constexpr std::array<std::pair<E, std::string_view>, 14> values{{
        {E::Superman, "Superman"},
        {E::Spider, "Spider"},
        {E::Metalman, "Metalman"},
        {E::Cyklop, "Cyklop"},
        {E::Magnetrix, "Magnetrix"},
        {E::HumanScorch, "HumanScorch"},
        {E::Flesh, "Flesh"},
        {E::Goblinator, "Goblinator"},
        {E::Marmalorian, "Marmalorian"},
        {E::DoctorStranger, "DoctorStranger"},
        {E::Revision, "Revision"},
        {E::Snore, "Snore"},
        {E::Lightsable, "Lightsable"},
        {E::CaptainShieldbearer, "CaptainShieldbearer"},
    }};
};

template <> struct Platform::EnumNames<Game::SkillInfo::EPartOfBody> {
    using E = Game::SkillInfo::EPartOfBody;
    static constexpr std::array<std::pair<E, std::string_view>, 5> values{{
        {E::Head, "Head"},
        {E::LeftHand, "LeftHand"},
        {E::RightHand, "RightHand"},
        {E::Legs, "Legs"},
        {E::Torso, "Torso"},
    }};
};
