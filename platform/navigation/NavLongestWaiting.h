#pragma once

#include <DetourCrowd.h>

#include <algorithm>
#include <cstring>

namespace Platform {

// Adds `ag` to a queue of at most `max` agents kept longest waiting first, by the time in
// `waited`; among equals the one added first stays ahead, as the crowd's own queues order
// them, so path and shortcut requests are served in the same order. Returns the new count.
inline int KeepLongestWaiting(dtCrowdAgent* ag, dtCrowdAgent** queue, int count, int max,
                              float dtCrowdAgent::*waited) {
    int slot = count;
    if (count > 0 && ag->*waited <= queue[count - 1]->*waited) {
        if (count >= max) {
            return count;
        }
    } else if (count > 0) {
        int i = 0;
        while (i < count && !(ag->*waited >= queue[i]->*waited)) {
            ++i;
        }
        int moved = std::min(count - i, max - (i + 1));
        if (moved > 0) {
            std::memmove(&queue[i + 1], &queue[i], sizeof(dtCrowdAgent*) * static_cast<size_t>(moved));
        }
        slot = i;
    }
    queue[slot] = ag;
    return std::min(count + 1, max);
}

} // namespace Platform
