#pragma once

#include <cstdint>

namespace Platform {

// Holds the loop to a target frame rate by sleeping out what is left of each frame.
// A frame that ran late is not made up for by rushing the next ones.
class FramePacer {
public:
    // Sleeps until the next frame is due at `fps` frames per second (no wait for fps <= 0);
    // returns the real seconds since the previous call.
    double Wait(int fps);

private:
    uint64_t _last = 0;
    uint64_t _next = 0;
};

} // namespace Platform
