#pragma once

#include "game/level/IInitializable.h"
#include "platform/core/Behaviour.h"

namespace Game {

// Spawns the level's enemy waves. Declared here so the level can hold it and set it up
// by its real type; the waves have not been written yet, so no scene can carry one and
// the level's reference stays empty.
class EnemiesController : public Platform::Behaviour, public IInitializable {};

} // namespace Game
