/*
 * Defines the kinds of haptic feedback and pairs each with the text name used for it.
 */
#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace AppCore {

enum class VibroType : int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
    Vibrate = 7,
};

} // namespace AppCore

template <> struct Platform::EnumNames<AppCore::VibroType> {
    // The count is written out, so a new enumerator needs both its own pair and a larger number. A
    // ninth pair without the larger number does not compile, but a forgotten pair goes unnoticed
    // by the compiler.
    static constexpr std::array<std::pair<AppCore::VibroType, std::string_view>, 8> values{{
        {AppCore::VibroType::ImpactLight, "ImpactLight"},
        {AppCore::VibroType::ImpactMedium, "ImpactMedium"},
        {AppCore::VibroType::ImpactHeavy, "ImpactHeavy"},
        {AppCore::VibroType::NotificationSuccess, "NotificationSuccess"},
        {AppCore::VibroType::NotificationWarning, "NotificationWarning"},
        {AppCore::VibroType::NotificationError, "NotificationError"},
        {AppCore::VibroType::Selection, "Selection"},
        {AppCore::VibroType::Vibrate, "Vibrate"},
    }};
};
