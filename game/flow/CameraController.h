#pragma once

#include "game/level/IInitializable.h"
#include "platform/core/Behaviour.h"

namespace Game {

// The camera rig that follows the hero and shakes on hits. Declared here so the level
// can hold it and set it up by its real type; the rig has not been written yet, so no
// scene can carry one and the level's reference stays empty.
class CameraController : public Platform::Behaviour, public IInitializable {};

} // namespace Game
