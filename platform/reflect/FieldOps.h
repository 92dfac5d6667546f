#pragma once

// Kept free of the JSON library's definitions: every component that lists its
// fields includes this, and only the loader and the dumper need JSON complete.
#include <nlohmann/json_fwd.hpp>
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

// How a JSON value is described in errors ("a string", "an array", ...).
std::string JsonKind(const nlohmann::json& j);

// Writes one field out. The function fills a value it is given rather than returning
// one, so the templates that make it never need the JSON type complete.
struct FieldWriter {
    void (*fill)(const void* src, const WriteContext& context, nlohmann::json& out);
    nlohmann::json operator()(const void* src, const WriteContext& context) const;
};

// What the reflection layer can do with a field of one type.
struct FieldOps {
    const char* typeName;
    void (*copy)(void* dst, const void* src, const CloneMap& map);
    void (*read)(void* dst, const nlohmann::json& value, ReadContext& context);
    FieldWriter write;
};

template <class T> struct FieldTraits; // specialised in FieldTraits.h

template <class T> const FieldOps& FieldOpsFor();

} // namespace Platform
