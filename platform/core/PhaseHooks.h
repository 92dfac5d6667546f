#pragma once

#include "platform/core/FramePhase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// The engine systems' hooks into the frame, run per phase in the order they were added.
// A hook added while its phase runs waits for the phase's next run; a hook removed
// while its phase runs is not called again, even later in the same run. A hook that
// throws is logged and the others still run.
class PhaseHooks {
public:
    int Add(FramePhase phase, std::function<void()> hook);
    void Remove(int id);
    void Run(FramePhase phase);

private:
    struct Hook {
        int id;
        FramePhase phase;
        // Shared, so a running hook stays alive even if hooks are added or removed
        // meanwhile, and calling one never copies (or allocates) its closure.
        std::shared_ptr<std::function<void()>> call;
    };
    std::vector<Hook> _hooks;
    bool _removed = false;
    int _nextId = 1;
};

} // namespace Platform
