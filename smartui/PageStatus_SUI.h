#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace SmartUI {

// Where a page is between fully shown and fully hidden. Shown is the zero value, which
// a page reports until it first initializes.
enum class PageStatus_SUI : int32_t { Shown = 0, Showing = 1, Hidden = 2, Hiding = 3 };

} // namespace SmartUI

template <> struct Platform::EnumNames<SmartUI::PageStatus_SUI> {
    static constexpr std::array<std::pair<SmartUI::PageStatus_SUI, std::string_view>, 4> values{
        {{SmartUI::PageStatus_SUI::Shown, "Shown"},
         {SmartUI::PageStatus_SUI::Showing, "Showing"},
         {SmartUI::PageStatus_SUI::Hidden, "Hidden"},
         {SmartUI::PageStatus_SUI::Hiding, "Hiding"}}};
};
