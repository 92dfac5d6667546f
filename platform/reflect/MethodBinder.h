#pragma once

#include <string>
#include <type_traits>
#include <utility>

namespace Platform {

// Handed to a type's own `static void Bind(MethodBinder<T>&)`, which names the methods
// authored callback lists may call on it, beside the type's Reflect function:
//   void AudioSource::Bind(MethodBinder<AudioSource>& bind) { bind("Play", &AudioSource::Play); }
// The methods are registered under T's content name. Defined in TypeRegistry.h, which
// a source that binds includes.
template <class T> class MethodBinder {
public:
    explicit MethodBinder(std::string typeName) : _typeName(std::move(typeName)) {}

    template <class C, class R, class... A> void operator()(const std::string& method, R (C::*fn)(A...));

private:
    std::string _typeName;
};

} // namespace Platform
