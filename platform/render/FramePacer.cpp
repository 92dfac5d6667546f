#include "platform/render/FramePacer.h"

#include <SDL.h>

namespace Platform {

double FramePacer::Wait(int fps) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps > 0 && _next != 0) {
        const uint64_t period = frequency / static_cast<uint64_t>(fps);
        // Sleep coarsely, then spin the last millisecond for an even rhythm.
        while (now < _next) {
            uint64_t left = _next - now;
            if (left * 1000 > 2 * frequency) {
                SDL_Delay(static_cast<Uint32>(left * 1000 / frequency - 1));
            }
            now = SDL_GetPerformanceCounter();
        }
        _next += period;
        if (now > _next + period) {
            _next = now + period; // far behind: start a fresh rhythm
        }
    } else if (fps > 0) {
        _next = now + frequency / static_cast<uint64_t>(fps);
    }
    double elapsed = _last == 0 ? 0.0 : static_cast<double>(now - _last) / static_cast<double>(frequency);
    _last = now;
    return elapsed;
}

} // namespace Platform
