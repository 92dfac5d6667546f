/*
 * Mixes two colors channel by channel, alpha included: 0.2 towards 0.6 at t 0.5 gives 0.4.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace Platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace Platform
