/*
 * Builds a sequence's timeline by handing each piece to SequencePlayer with the time at which it
 * belongs. Every call returns the same handle so that building can be chained, and changes nothing
 * when there is no tween manager.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequencePlayer.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

namespace {
TweenManager* Manager() {
    return TweenManager::Existing();
}
} // namespace

Sequence Sequence::Append(const Tween& tween) const {
    if (TweenManager* m = Manager()) {
        // The end is read before Add stretches the sequence: after 2 seconds of content, a tween
        // with a delay of 0.5 starts at 2.5.
        SequencePlayer::Add(*m, *this, tween, SequencePlayer::End(*m, *this), "Append");
    }
    return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    if (TweenManager* m = Manager()) {
        SequencePlayer::Add(*m, *this, tween, time, "Insert");
    }
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (TweenManager* m = Manager()) {
        // The last start excludes the earlier tween's delay, so the joined tween lines up with the
        // place asked for, plus its own delay.
        SequencePlayer::Add(*m, *this, tween, SequencePlayer::LastStart(*m, *this), "Join");
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback, const Object* owner) const {
    if (TweenManager* m = Manager()) {
        SequencePlayer::AddCallback(*m, *this, SequencePlayer::End(*m, *this), std::move(callback), owner);
    }
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback, const Object* owner) const {
    if (TweenManager* m = Manager()) {
        SequencePlayer::AddCallback(*m, *this, time, std::move(callback), owner);
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenManager* m = Manager()) {
        SequencePlayer::AddInterval(*m, *this, seconds, false);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (TweenManager* m = Manager()) {
        SequencePlayer::AddInterval(*m, *this, seconds, true);
    }
    return *this;
}

} // namespace Platform
