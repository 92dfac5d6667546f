#pragma once

#include "platform/reflect/CountLimit.h"
#include "platform/reflect/FieldOps.h"
#include "platform/reflect/FieldTraits.h"

#include <type_traits>

namespace Platform {

template <class Member> struct MemberTypes;
template <class C, class T> struct MemberTypes<T C::*> {
    using Class = C;
    using Value = T;
};

// A field whose setter does more than store the value (a collider rebuilding its
// shape). Loading and cloning go through the owner's setter, so the effect happens
// whenever the value is set; dumping and code that knows the field's type still read
// the member itself. A value is read into a copy first, so a bad one never reaches
// the setter.
struct PropertyOps {
    void (*read)(void* owner, const nlohmann::json& value, ReadContext& context);
    void (*copy)(void* dstOwner, const void* srcOwner, const CloneMap& map);
};

template <auto Member, auto Set> const PropertyOps& PropertyOpsFor() {
    using C = typename MemberTypes<decltype(Member)>::Class;
    using T = typename MemberTypes<decltype(Member)>::Value;
    static const PropertyOps ops{
        [](void* owner, const nlohmann::json& j, ReadContext& ctx) {
            auto* o = static_cast<C*>(owner);
            T value = o->*Member;
            FieldTraits<T>::Read(value, j, ctx);
            (o->*Set)(value);
        },
        [](void* dst, const void* src, const CloneMap& map) {
            auto* o = static_cast<C*>(dst);
            T value = o->*Member;
            FieldTraits<T>::Copy(value, static_cast<const C*>(src)->*Member, map);
            (o->*Set)(value);
        },
    };
    return ops;
}

// Visitor over a component's authored fields. Each component lists its fields once:
//   void Reflect(Fields& f) override { f("_moveSpeed", _moveSpeed); f("_target", _target); }
// and the same list serves cloning, loading content and dumping a live object. A field
// whose setter has effects names the member and the setter:
//   f.Property<&SphereCollider::_radius, &SphereCollider::SetRadius>("radius", *this);
class Fields {
public:
    virtual ~Fields() = default;

    template <class T> void operator()(const char* name, T& value) { Field(name, &value, FieldOpsFor<T>()); }
    template <class T, int Max> void operator()(const char* name, T& value, CountLimit<Max>) {
        Field(name, &value, LimitedCountOpsFor<T, Max>());
    }
    template <auto Member, auto Set, class Owner> void Property(const char* name, Owner& owner) {
        using C = typename MemberTypes<decltype(Member)>::Class;
        using T = typename MemberTypes<decltype(Member)>::Value;
        // A reference is resolved after loading, into the member; a copy would lose it.
        static_assert(!IsRef<T>::value, "a reference field is read into its member, not through a setter");
        C* self = &owner;
        FieldWithSetter(name, &(self->*Member), FieldOpsFor<T>(), self, PropertyOpsFor<Member, Set>());
    }

    virtual void Field(const char* name, void* value, const FieldOps& ops) = 0;
    // Visitors that only look at values may treat it as a plain field.
    virtual void FieldWithSetter(const char* name, void* value, const FieldOps& ops, void* /*owner*/,
                                 const PropertyOps& /*setter*/) {
        Field(name, value, ops);
    }

private:
    template <class T> struct IsRef : std::false_type {};
    template <class T> struct IsRef<Ref<T>> : std::true_type {};
};

} // namespace Platform
