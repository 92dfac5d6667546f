#pragma once

#include "platform/core/Object.h"

#include <deque>

namespace Platform {

// Agents waiting for a path. Finding paths for a whole horde in one frame would stall it,
// so a few are served each frame: urgent requests first (agents that stand until they
// have a path), the rest in the order they asked. The queue keeps handles, so an agent
// destroyed while it waits is simply passed over.
class NavPathQueue {
public:
    void Push(ObjectHandle agent, bool urgent);

    // Hands waiting agents to `serve` in queue order until it served `budget` of them.
    // `serve` returns whether it found a path: an agent that left, or no longer waits,
    // costs none of the budget. Whoever is not handed out stays in order for the next frame.
    template <class Server> void Serve(int budget, Server&& serve) {
        int served = 0;
        while (!_waiting.empty() && served < budget) {
            ObjectHandle agent = _waiting.front();
            _waiting.pop_front();
            if (serve(agent)) {
                ++served;
            }
        }
    }

    int Size() const { return static_cast<int>(_waiting.size()); }

private:
    std::deque<ObjectHandle> _waiting;
};

} // namespace Platform
