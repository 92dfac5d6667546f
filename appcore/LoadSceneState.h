/*
 * Defines the states of a scene change and their names for reflection. OnGoing is the one
 * unfinished state; IsComplete treats any other value as final.
 */
#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace AppCore {

enum class LoadSceneState : int32_t {
    OnGoing = 0,
    Error = 1,
    Activated = 2,
};

} // namespace AppCore

template <> struct Platform::EnumNames<AppCore::LoadSceneState> {
    // The array size is written out, so a new state needs an entry and a larger count.
    static constexpr std::array<std::pair<AppCore::LoadSceneState, std::string_view>, 3> values{{
        {AppCore::LoadSceneState::OnGoing, "OnGoing"},
        {AppCore::LoadSceneState::Error, "Error"},
        {AppCore::LoadSceneState::Activated, "Activated"},
    }};
};
