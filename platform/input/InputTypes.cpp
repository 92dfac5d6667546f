#include "platform/input/InputTypes.h"

#include "platform/input/Input.h"

namespace Platform {

// Input has no authored component types; start-up still calls every module alike, and
// for this one that means starting from a clean state (nothing held, no virtual axes).
void InputTypes::Register() {
    Input::Reset();
}

} // namespace Platform
