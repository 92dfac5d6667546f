#pragma once

#include "game/level/IInitializable.h"
#include "platform/core/Behaviour.h"

namespace Game {

// The root of the level's interface. Declared here so the level can hold it and set it
// up by its real type; the interface's own behaviour has not been written yet, so no
// scene can carry one and the level's reference stays empty.
class UIManager : public Platform::Behaviour, public IInitializable {};

} // namespace Game
