#pragma once

#include "platform/reflect/FieldTraits.h"

#include <string>

namespace Platform {

// Marks an authored count that the game allocates for (particles, pooled clones):
//   f("maxParticles", maxParticles, CountLimit<MaxParticlesLimit>{});
// Content above the limit is cut to it with a warning instead of exhausting memory.
template <int Max> struct CountLimit { static_assert(Max >= 0, "a count limit is a number of things"); };

template <class T, int Max> struct LimitedCountTraits {
    static void Read(T& d, const nlohmann::json& j, ReadContext& ctx) {
        T value = d;
        FieldTraits<T>::Read(value, j, ctx);
        if (value > static_cast<T>(Max)) {
            ctx.Warn(std::to_string(value) + " is more than the limit of " + std::to_string(Max) +
                     "; using " + std::to_string(Max));
            value = static_cast<T>(Max);
        }
        d = value;
    }
};

template <class T, int Max> const FieldOps& LimitedCountOpsFor() {
    static const FieldOps ops{
        FieldTraits<T>::Name(),
        FieldOpsFor<T>().copy,
        [](void* d, const nlohmann::json& j, ReadContext& ctx) {
            LimitedCountTraits<T, Max>::Read(*static_cast<T*>(d), j, ctx);
        },
        FieldOpsFor<T>().write,
    };
    return ops;
}

} // namespace Platform
