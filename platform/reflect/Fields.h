#pragma once

#include "platform/reflect/CountLimit.h"
#include "platform/reflect/FieldOps.h"
#include "platform/reflect/FieldTraits.h"

namespace Platform {

// Visitor over a component's authored fields. Each component lists its fields once:
//   void Reflect(Fields& f) override { f("_moveSpeed", _moveSpeed); f("_target", _target); }
// and the same list serves cloning, loading content and dumping a live object.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T> void operator()(const char* name, T& value) { Field(name, &value, FieldOpsFor<T>()); }
    template <class T, int Max> void operator()(const char* name, T& value, CountLimit<Max>) {
        Field(name, &value, LimitedCountOpsFor<T, Max>());
    }

    virtual void Field(const char* name, void* value, const FieldOps& ops) = 0;
};

} // namespace Platform
