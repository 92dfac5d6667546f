#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <variant>

namespace Platform {

// One argument of an authored call: nothing, a flag, a number, a text or an object.
using CallbackArg = std::variant<std::monostate, bool, long long, double, std::string, Ref<Object>>;

std::string DescribeArg(const CallbackArg& arg);

} // namespace Platform
