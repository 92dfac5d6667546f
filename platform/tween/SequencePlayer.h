#pragma once

#include "platform/tween/Sequence.h"

#include <cstdint>
#include <functional>

namespace Platform {

class TweenManager;
class Object;

// Lays tweens out on a sequence's timeline and plays them from it. Each step moves
// the sequence from its last time to the new one; the children it passes are moved
// in timeline order (in reverse when going back), only when their own time changes,
// so a later child of the same property takes over from an earlier one cleanly.
// A child reads its start values when the sequence first reaches it.
class SequencePlayer {
public:
    static void Add(TweenManager& m, const Sequence& sequence, const Tween& child, float at,
                    const char* what);
    static void AddCallback(TweenManager& m, const Sequence& sequence, float at,
                            std::function<void()> callback, const Object* owner);
    static void AddInterval(TweenManager& m, const Sequence& sequence, float seconds, bool prepend);
    static float End(TweenManager& m, const Sequence& sequence);
    static float LastStart(TweenManager& m, const Sequence& sequence);

    // Moves sequence `index` to `time` into repetition `loop`.
    static void Render(TweenManager& m, uint32_t index, int loop, float time);

private:
    static float LocalTime(TweenManager& m, uint32_t index, int loop, float time);
    static void Goto(TweenManager& m, uint32_t index, float from, float to);
    static void ChildGoto(TweenManager& m, uint32_t index, float time);
    // Puts every child back to its start and forgets that it was reached.
    static void Rewind(TweenManager& m, uint32_t index);
    static bool Open(TweenManager& m, const Sequence& sequence, const char* what);
};

} // namespace Platform
