#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Platform {

class Object;
class ReadContext;

// Maps references of an original tree to their clones; anything outside the tree maps to itself.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Names references when a live object is written out.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual nlohmann::json NameOf(const Object* target) const;
};

// Thrown by a field reader when the JSON value does not fit the field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the reflection layer can do with a field of one type.
struct FieldOps {
    const char* typeName;
    void (*copy)(void* dst, const void* src, const CloneMap& map);
    void (*read)(void* dst, const nlohmann::json& value, ReadContext& context);
    nlohmann::json (*write)(const void* src, const WriteContext& context);
};

template <class T> struct FieldTraits; // specialised in FieldTraits.h

template <class T> const FieldOps& FieldOpsFor();

} // namespace Platform

#include "platform/reflect/FieldTraits.h"
