#pragma once

#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenMath.h"

#include <utility>

namespace Platform {

// Animates any value reached through a getter and a setter. The callables are stored
// by value inside the driver, so a tween costs no allocation beyond its slot unless
// they capture a lot.
template <class T, class Getter, class Setter, class Math = TweenMath<T>>
class GetSetDriver final : public TweenDriver {
public:
    GetSetDriver(Getter getter, Setter setter, const T& end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Capture() override {
        _start = _getter();
        if (_relative) {
            _end = Math::Add(_start, _end);
        }
    }

    void Apply(float eased, int loop) override {
        T v = Math::Lerp(_start, _end, eased);
        if (loop != 0) {
            v = Math::Add(v, Math::LoopOffset(_start, _end, loop));
        }
        Write(v);
    }

    bool From(const TweenValue* start) override {
        T current = _getter();
        if (start != nullptr) {
            if (!Math::Accept(*start, _start)) {
                return false;
            }
            if (_relative) {
                _end = Math::Add(current, _end);
            }
        } else {
            _start = _relative ? Math::Add(current, _end) : _end;
            _end = current;
        }
        Write(_start);
        return true;
    }

    void SetRelative(bool relative) override { _relative = relative; }
    void SetSnapping(bool snapping) override { _snapping = snapping; }

private:
    void Write(const T& v) { _setter(_snapping ? Math::Snap(v) : v); }

    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    bool _relative = false;
    bool _snapping = false;
};

// Animates only the alpha of a colour reached through a getter and a setter; the
// other channels keep whatever they hold at each step.
template <class Getter, class Setter> class AlphaDriver final : public TweenDriver {
public:
    AlphaDriver(Getter getter, Setter setter, float end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Capture() override {
        _start = _getter().a;
        if (_relative) {
            _end += _start;
        }
    }

    void Apply(float eased, int loop) override {
        float a = TweenMath<float>::Lerp(_start, _end, eased);
        if (loop != 0) {
            a += TweenMath<float>::LoopOffset(_start, _end, loop);
        }
        Write(a);
    }

    bool From(const TweenValue* start) override {
        float current = _getter().a;
        if (start != nullptr) {
            auto* alpha = std::get_if<float>(start);
            if (alpha == nullptr) {
                return false;
            }
            _start = *alpha;
            if (_relative) {
                _end += current;
            }
        } else {
            _start = _relative ? current + _end : _end;
            _end = current;
        }
        Write(_start);
        return true;
    }

    void SetRelative(bool relative) override { _relative = relative; }

private:
    void Write(float a) {
        Color c = _getter();
        c.a = a;
        _setter(c);
    }

    Getter _getter;
    Setter _setter;
    float _start = 0;
    float _end;
    bool _relative = false;
};

} // namespace Platform
