#pragma once

#include "platform/tween/TweenOptions.h"

namespace Platform {

// What a tween animates: it reads its start values once, when the tween first plays
// (so a delayed tween starts from where the property is when the delay ends), and then
// writes the value for a given eased progress. Drivers live in the tween's slot.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;

    virtual void Capture() = 0;
    // `eased` is the eased progress of repetition `loop`; incremental loops offset by it.
    virtual void Apply(float eased, int loop) = 0;
    // Fixes the start value and writes it at once. With no value, the end value given
    // at creation becomes the start and the current value the end. False when the
    // value's type does not fit the driver.
    virtual bool From(const TweenValue* start) = 0;
    virtual void SetRelative(bool) {}
    virtual void SetSnapping(bool) {}
};

// A driver that writes nothing: intervals and callbacks inside sequences.
class NullTweenDriver final : public TweenDriver {
public:
    void Capture() override {}
    void Apply(float, int) override {}
    bool From(const TweenValue*) override { return false; }
};

} // namespace Platform
