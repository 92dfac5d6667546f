/*
 * Lays children out on a sequence's timeline and later moves them along it. The building calls
 * first check through Open that the sequence is live and unplayed, then keep the children sorted
 * by start and stretch the duration. In playback, Render turns a repetition and a time into a
 * local position, Goto hands it to the children and ChildGoto renders each one it has to move.
 * Callbacks run on the way may kill the child or the sequence, so index and generation are checked
 * again before work goes on.
 */
#include "platform/tween/SequencePlayer.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {

bool SequencePlayer::Open(TweenManager& m, const Sequence& sequence, const char* what) {
    TweenSlot* s = m.Live(sequence);
    if (s == nullptr) {
        Log::Warning(std::string("Sequence.") + what + ": the sequence is no longer active.");
        return false;
    }
    // A sequence that has begun to count down its delay is closed to changes too, even though
    // nothing has been drawn yet.
    if (s->rendered || s->delayElapsed > 0) {
        Log::Error(std::string("Sequence.") + what + ": the sequence has already started playing.");
        return false;
    }
    return true;
}

void SequencePlayer::Add(TweenManager& m, const Sequence& sequence, const Tween& child, float at,
                         const char* what) {
    if (!Open(m, sequence, what)) {
        return;
    }
    TweenSlot* c = m.Live(child);
    std::string prefix = std::string("Sequence.") + what + ": ";
    if (c == nullptr) {
        Log::Warning(prefix + "the tween is not active.");
        return;
    }
    // Climbs from the sequence through its parents. If B is already inside A, adding A to B finds
    // A on the way up; accepting it would make the parent chain endless.
    for (uint32_t p = sequence._index; p != TweenSlot::NoParent; p = m._pool.Hot(p).parent) {
        if (p == child._index) {
            Log::Error(prefix + "a sequence cannot contain itself.");
            return;
        }
    }
    if (c->nested) {
        Log::Error(prefix + "the tween is already in a sequence.");
        return;
    }
    if (c->rendered || c->delayElapsed > 0) {
        Log::Error(prefix + "the tween has already started playing.");
        return;
    }
    // The sequence's length is worked out from the child's full duration below, so the number of
    // loops must be finite.
    if (c->Infinite()) {
        Log::Warning(prefix + "an endless loop inside a sequence plays once.");
        c->loops = 1;
    }
    // A negative or non-finite time counts as 0. The delay becomes part of the start and is then
    // cleared so that it is not waited for twice.
    float start = std::max(0.0f, std::isfinite(at) ? at : 0.0f) + c->delay;
    c->delay = 0;
    c->nested = true;
    // Play is refused for a nested tween, so a child added while paused could not be resumed on
    // its own.
    c->paused = false;
    c->parent = sequence._index;
    ++m._staleEntries;

    TweenSlot& s = m._pool.Hot(sequence._index);
    TweenColdSlot& cold = m._pool.Cold(sequence._index);
    // upper_bound puts a child after those with an equal start, so children that share a start
    // play in the order they were added.
    auto place = std::upper_bound(cold.children.begin(), cold.children.end(), start,
                                  [](float t, const SequenceChild& k) { return t < k.start; });
    cold.children.insert(place, SequenceChild{child._index, child._generation, start});
    cold.lastStart = std::max(0.0f, at);
    // A child that fits inside leaves the length alone. In a 3 second sequence, one second from 1
    // keeps 3, while one second from 2.5 makes it 3.5.
    s.duration = std::max(s.duration, start + c->FullDuration());
}

void SequencePlayer::AddCallback(TweenManager& m, const Sequence& sequence, float at,
                                 std::function<void()> callback, const Object* owner) {
    if (!Open(m, sequence, "InsertCallback")) {
        return;
    }
    // A callback is a child of zero length whose completion runs the function, so it follows the
    // same ordering and re-arming as tweens. Open is checked first so that a refused call does not
    // create a stray tween.
    Tween step = m.Create<NullTweenDriver>(0.0f);
    step.OnComplete(std::move(callback), owner);
    float lastStart = m._pool.Cold(sequence._index).lastStart;
    Add(m, sequence, step, at, "InsertCallback");
    // A callback is no tween to join with.
    m._pool.Cold(sequence._index).lastStart = lastStart;
}

void SequencePlayer::AddInterval(TweenManager& m, const Sequence& sequence, float seconds, bool prepend) {
    if (!Open(m, sequence, prepend ? "PrependInterval" : "AppendInterval")) {
        return;
    }
    float d = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    TweenSlot& s = m._pool.Hot(sequence._index);
    s.duration += d;
    // Time added at the end only lengthens the sequence. Time added in front also shifts each
    // child and the last start, so a later Join still lines up.
    if (prepend) {
        TweenColdSlot& cold = m._pool.Cold(sequence._index);
        for (SequenceChild& c : cold.children) {
            c.start += d;
        }
        cold.lastStart += d;
    }
}

float SequencePlayer::End(TweenManager& m, const Sequence& sequence) {
    TweenSlot* s = m.Live(sequence);
    return s != nullptr ? s->duration : 0.0f;
}

float SequencePlayer::LastStart(TweenManager& m, const Sequence& sequence) {
    return m.Live(sequence) != nullptr ? m._pool.Cold(sequence._index).lastStart : 0.0f;
}

float SequencePlayer::LocalTime(TweenManager& m, uint32_t index, int loop, float time) {
    const TweenSlot& s = m._pool.Hot(index);
    if (s.duration <= 0) {
        return 0;
    }
    // The sequence's ease bends its own timeline; overshoot has no meaning there.
    float eased = std::clamp(m.Eased(index, m.Progress(s, loop, time)), 0.0f, 1.0f);
    return eased >= 1.0f ? s.duration : eased * s.duration;
}

void SequencePlayer::Render(TweenManager& m, uint32_t index, int loop, float time) {
    TweenSlot& s = m._pool.Hot(index);
    uint32_t generation = s.generation;
    // The slot's loop must still hold the previous repetition when this is called; otherwise the
    // change of repetition would go unnoticed.
    int previousLoop = s.rendered ? s.loop : 0;
    // Set before any child runs, so that Open refuses additions from a callback and the child list
    // cannot grow while Goto walks it.
    s.rendered = true;
    if (loop != previousLoop) {
        // Finish the repetition under way first, so its callbacks and ends are not skipped.
        Goto(m, index, m._pool.Cold(index).seqLocal, LocalTime(m, index, previousLoop, s.duration));
        if (!m.Alive(index, generation)) {
            return;
        }
        // A yoyo turns round where it stands. The other loop types start over, so their children
        // are put back and armed again.
        if (s.loopType != LoopType::Yoyo) {
            Rewind(m, index);
            if (!m.Alive(index, generation)) {
                return;
            }
        }
    }
    Goto(m, index, m._pool.Cold(index).seqLocal, LocalTime(m, index, loop, time));
}

void SequencePlayer::Goto(TweenManager& m, uint32_t index, float from, float to) {
    uint32_t generation = m._pool.Hot(index).generation;
    TweenColdSlot& cold = m._pool.Cold(index);
    cold.seqLocal = to;
    bool forward = to >= from;
    // Children cannot be added once the sequence plays, so the list stays as it is.
    const std::vector<SequenceChild>& children = cold.children;
    size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        // Going back visits the children last to first, so where two share a property the earlier
        // one writes last. The entry is copied because a callback may kill the sequence that owns
        // the list.
        SequenceChild c = children[forward ? k : n - 1 - k];
        if (!m.Alive(c.index, c.generation)) {
            continue;
        }
        ChildGoto(m, c.index, to - c.start);
        if (!m.Alive(index, generation)) {
            return;
        }
    }
}

void SequencePlayer::ChildGoto(TweenManager& m, uint32_t index, float time) {
    TweenSlot& s = m._pool.Hot(index);
    uint32_t generation = s.generation;
    // A child that lost its target is killed by itself, and Goto carries on with the others.
    if (m.TargetLost(s)) {
        m.KillSlot(index, false);
        return;
    }
    if (time < 0) {
        // A negative seqPos means the child has not been reached, so there is no start value to
        // restore.
        if (s.seqPos < 0) {
            return;
        }
        // The sequence went back past this child's start: restore its start value and
        // arm it to run again.
        s.seqPos = -1;
        s.completeFired = false;
        if (s.rendered) {
            m.Render(index, 0, 0);
            // Rendering a nested sequence at 0 still leaves its children marked as reached; Rewind
            // clears that at each level.
            if (s.isSequence && m.Alive(index, generation)) {
                Rewind(m, index);
            }
        }
        return;
    }
    float full = s.FullDuration();
    time = std::min(time, full);
    // Past its end a child stays clamped to its full length, so it stops writing and a later child
    // can drive the same property.
    if (time == s.seqPos) {
        return;
    }
    s.seqPos = time;
    // Skipped when From has already fixed the start and end values.
    if (!s.captured) {
        m.Capture(index);
    }
    bool end = time >= full;
    int loop = 0;
    float local = 0;
    // The end is shown as the last repetition at full length: with three loops that is loop 2 at
    // its duration, not loop 3 at 0.
    if (end) {
        loop = std::max(0, s.loops - 1);
        local = s.duration;
    } else {
        // With a duration of 2, time 5 falls in loop 2 at local time 1.
        loop = static_cast<int>(std::floor(time / s.duration));
        local = std::clamp(time - static_cast<float>(loop) * s.duration, 0.0f, s.duration);
    }
    m.Render(index, loop, local);
    if (s.hasOnUpdate && m.Alive(index, generation)) {
        m.RunCallback(index, &TweenColdSlot::onUpdate);
    }
    if (!m.Alive(index, generation)) {
        return;
    }
    // Completion fires once per pass; moving back before the end arms it again.
    if (end && !s.completeFired) {
        s.completeFired = true;
        m.RunCallback(index, &TweenColdSlot::onComplete);
    } else if (!end) {
        s.completeFired = false;
    }
}

void SequencePlayer::Rewind(TweenManager& m, uint32_t index) {
    uint32_t generation = m._pool.Hot(index).generation;
    const std::vector<SequenceChild>& children = m._pool.Cold(index).children;
    // Last to first, so that the earliest start value is the one left standing. If one child moves
    // a property from 0 to 1 and the next from 1 to 2, the property returns to 1 and then to 0.
    for (size_t k = children.size(); k-- > 0;) {
        SequenceChild c = children[k];
        TweenSlot* s = m.Live(c.index, c.generation);
        if (s == nullptr || s->seqPos < 0) {
            continue;
        }
        s->seqPos = -1;
        s->completeFired = false;
        if (s->rendered && !m.TargetLost(*s)) {
            m.Render(c.index, 0, 0);
            if (s->isSequence && m.Alive(c.index, c.generation)) {
                Rewind(m, c.index);
            }
        }
        if (!m.Alive(index, generation)) {
            return;
        }
    }
    // Local times are never negative, so from -1 the next Goto runs forward.
    m._pool.Cold(index).seqLocal = -1;
}

} // namespace Platform
