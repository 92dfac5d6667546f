#pragma once

#include "platform/core/Behaviour.h"

namespace Game {

// Renders the pictures of the skills for the upgrade buttons and the inventory.
// Declared here so the level can hand it out by its real type; its behaviour has not
// been written yet, so the level's reference stays empty.
class SkillScreenshotsManager : public Platform::Behaviour {};

} // namespace Game
