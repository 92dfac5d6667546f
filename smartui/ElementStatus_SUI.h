#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace SmartUI {

// What an element last finished doing. There is no in-between value: an element that
// is animating keeps the status of the last animation that completed.
enum class ElementStatus_SUI : int32_t { Shown = 0, Hidden = 1 };

} // namespace SmartUI

template <> struct Platform::EnumNames<SmartUI::ElementStatus_SUI> {
    static constexpr std::array<std::pair<SmartUI::ElementStatus_SUI, std::string_view>, 2> values{
        {{SmartUI::ElementStatus_SUI::Shown, "Shown"}, {SmartUI::ElementStatus_SUI::Hidden, "Hidden"}}};
};
