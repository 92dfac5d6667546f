#pragma once

#include "platform/core/Behaviour.h"

namespace Game {

// The pool of experience items that killed enemies leave. Declared here so the level
// can hand it out by its real type; its behaviour has not been written yet, so the
// level's reference stays empty.
class ExperiencesPool : public Platform::Behaviour {};

} // namespace Game
