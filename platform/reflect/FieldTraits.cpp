/*
 * Turns JSON into field values and back for the types that authored content can use, and words the
 * errors when a value does not fit. A reader checks the JSON kind first and throws FieldError on a
 * mismatch; list and vector readers add the index where it happened. Enumerations, lists,
 * references and assets arrive as type-erased pointers or small tables of functions built by the
 * templates in the header, so their logic is compiled once here. List elements go back through
 * their own FieldOps, which lets lists nest.
 */
#include "platform/reflect/FieldTraits.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/NumberRead.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace Platform {

// Integers and floats are stored as different types by the parser, so 3 is described as "an
// integer" but 3.0 as "a number".
std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    default:
        return "an unsupported value";
    }
}

// The default naming gives the bare name of an object or component, which is not a full path. A
// null target becomes JSON null, and an Object that is neither kind becomes "?".
nlohmann::json WriteContext::NameOf(const Object* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    if (auto* o = dynamic_cast<const SceneObject*>(target)) {
        return o->Name();
    }
    if (auto* c = dynamic_cast<const Component*>(target)) {
        return c->Name();
    }
    return "?";
}

// The value starts as JSON null, so a fill function that assigns nothing produces null.
nlohmann::json FieldWriter::operator()(const void* src, const WriteContext& context) const {
    nlohmann::json out;
    fill(src, context, out);
    return out;
}

// bool has to be tested before the integral case because bool is itself an integral type. A
// boolean field therefore refuses 0 and 1 and takes only true or false.
template <class T> void ArithmeticFieldTraits<T>::Read(T& d, const nlohmann::json& j, ReadContext&) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            throw FieldError("expected true or false, got " + JsonKind(j));
        }
        d = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        d = NumberRead::Integer<T>(j);
    } else {
        d = NumberRead::Float<T>(j);
    }
}

template <class T>
void ArithmeticFieldTraits<T>::Write(const T& s, const WriteContext&, nlohmann::json& out) {
    out = s;
}

// Read and Write are defined in this file only, so each type used as a field needs an
// instantiation here. A type without one compiles in the code that lists the field and then fails
// to link.
template struct ArithmeticFieldTraits<bool>;
template struct ArithmeticFieldTraits<signed char>;
template struct ArithmeticFieldTraits<unsigned char>;
template struct ArithmeticFieldTraits<short>;
template struct ArithmeticFieldTraits<unsigned short>;
template struct ArithmeticFieldTraits<int>;
template struct ArithmeticFieldTraits<unsigned int>;
template struct ArithmeticFieldTraits<long>;
template struct ArithmeticFieldTraits<unsigned long>;
template struct ArithmeticFieldTraits<long long>;
template struct ArithmeticFieldTraits<unsigned long long>;
template struct ArithmeticFieldTraits<float>;
template struct ArithmeticFieldTraits<double>;

void FieldTraits<std::string>::Read(std::string& d, const nlohmann::json& j, ReadContext&) {
    if (!j.is_string()) {
        throw FieldError("expected a string, got " + JsonKind(j));
    }
    d = j.get<std::string>();
}

void FieldTraits<std::string>::Write(const std::string& s, const WriteContext&, nlohmann::json& out) {
    out = s;
}

// The number is read as U before it is widened, so its fit is judged against the enumeration's own
// storage type and not against long long.
template <class U> long long ReadEnumUnderlying(const nlohmann::json& j) {
    return static_cast<long long>(NumberRead::Integer<U>(j));
}

template long long ReadEnumUnderlying<signed char>(const nlohmann::json&);
template long long ReadEnumUnderlying<unsigned char>(const nlohmann::json&);
template long long ReadEnumUnderlying<short>(const nlohmann::json&);
template long long ReadEnumUnderlying<unsigned short>(const nlohmann::json&);
template long long ReadEnumUnderlying<int>(const nlohmann::json&);
template long long ReadEnumUnderlying<unsigned int>(const nlohmann::json&);
template long long ReadEnumUnderlying<long>(const nlohmann::json&);
template long long ReadEnumUnderlying<unsigned long>(const nlohmann::json&);
template long long ReadEnumUnderlying<long long>(const nlohmann::json&);
template long long ReadEnumUnderlying<unsigned long long>(const nlohmann::json&);

// Numbers are accepted for named enumerations too, provided some enumerator has that value. Names
// must match exactly, including case. A string given to an enumeration without names reaches the
// last error, which reports the kind of JSON found.
long long ReadEnum(const nlohmann::json& j, const EnumFieldInfo& info) {
    if (j.is_number()) {
        // The order matters: contains expects a number already known to fit the underlying type,
        // which readUnderlying establishes.
        long long value = info.readUnderlying(j);
        if (!info.contains(value)) {
            throw FieldError(j.dump() + " is not a value of this enumeration");
        }
        return value;
    }
    if (info.names != nullptr && j.is_string()) {
        auto name = j.get<std::string>();
        for (std::size_t i = 0; i < info.nameCount; ++i) {
            if (info.names[i].second == name) {
                return info.names[i].first;
            }
        }
        throw FieldError("'" + name + "' is not a value of this enumeration");
    }
    throw FieldError("expected an enumeration value, got " + JsonKind(j));
}

// The first name with a matching value is written, so of two names sharing a value only the
// earlier one appears. A value without a name is written as a number.
void WriteEnum(long long value, const EnumFieldInfo& info, nlohmann::json& out) {
    for (std::size_t i = 0; i < info.nameCount; ++i) {
        if (info.names[i].first == value) {
            out = std::string(info.names[i].second);
            return;
        }
    }
    // The value travels as long long whatever the enumeration's type. For a 64-bit unsigned type,
    // the largest value arrives as -1 and the cast back restores 18446744073709551615.
    if (info.isSigned) {
        out = value;
    } else {
        out = static_cast<unsigned long long>(value);
    }
}

// The count must be at most 4, the size of the local buffer. With count 3, [1, "a", 3] fails with
// "expected an array of 3 numbers, got a string at index 1", while an array of the wrong length is
// reported as "got an array".
void ReadFloats(float* values, int count, const nlohmann::json& j) {
    const std::string expected = "expected an array of " + std::to_string(count) + " numbers, got ";
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count)) {
        throw FieldError(expected + JsonKind(j));
    }
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            throw FieldError(expected + JsonKind(j[i]) + " at index " + std::to_string(i));
        }
    }
    // Read whole into a copy, so a bad component leaves the field as it was.
    float read[4];
    for (int i = 0; i < count; ++i) {
        // NumberRead does not know which component it is reading, so its error is caught and
        // thrown again with the index added.
        try {
            read[i] = NumberRead::Float<float>(j[i]);
        } catch (const FieldError& e) {
            throw FieldError(std::string(e.what()) + " at index " + std::to_string(i));
        }
    }
    std::copy(read, read + count, values);
}

void WriteFloats(const float* values, int count, nlohmann::json& out) {
    out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back(values[i]);
    }
}

// When an element fails, the list keeps its new size: earlier elements hold what was read and
// later ones stay at their defaults.
void ReadList(void* list, const ListFieldAccess& access, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        throw FieldError("expected an array, got " + JsonKind(j));
    }
    // Sizing comes before any element is read because a reference element hands its own address to
    // a deferred callback. Growing the list during the loop could move the elements and leave that
    // address dangling.
    access.resize(list, j.size());
    const FieldOps& element = access.element();
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            // The nested context and the rethrown error carry the same index prefix. Nested lists
            // add theirs from the inside out, giving messages such as "[2]: [0]: expected a
            // string, got null".
            PrefixedReadContext inside(ctx, "[" + std::to_string(i) + "]: ");
            element.read(access.at(list, i), j[i], inside);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void WriteList(const void* list, const ListFieldAccess& access, const WriteContext& ctx,
               nlohmann::json& out) {
    out = nlohmann::json::array();
    const FieldOps& element = access.element();
    for (std::size_t i = 0, n = access.size(list); i < n; ++i) {
        // The access table has a single at function, which takes a mutable list. The cast only
        // satisfies that signature, as write takes the element as const.
        out.push_back(element.write(access.at(const_cast<void*>(list), i), ctx));
    }
}

// A false result means JSON null, the authored way to say that the field refers to nothing, and
// leaves path untouched. Wrong kinds throw instead.
bool ReadReferencePath(const nlohmann::json& j, std::string& path) {
    if (j.is_null()) {
        return false;
    }
    if (!j.is_string()) {
        throw FieldError("expected a reference path, got " + JsonKind(j));
    }
    path = j.get<std::string>();
    return true;
}

bool ReadAssetPath(const nlohmann::json& j, std::string& path) {
    if (j.is_null()) {
        return false;
    }
    if (!j.is_string()) {
        throw FieldError("expected an asset path, got " + JsonKind(j));
    }
    path = j.get<std::string>();
    return true;
}

void WriteReference(const Object* target, const WriteContext& ctx, nlohmann::json& out) {
    out = ctx.NameOf(target);
}

void WriteAssetPath(const Asset* asset, nlohmann::json& out) {
    out = asset != nullptr ? nlohmann::json(asset->AssetPath()) : nlohmann::json(nullptr);
}

// The array length picks the form, so [0, 90, 0] is Euler degrees and [0, 0, 0, 1] a quaternion.
// Either is read into a local first, so a bad component leaves the rotation unchanged.
void FieldTraits<glm::quat>::Read(glm::quat& d, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        glm::vec3 e(0.0f);
        FieldTraits<glm::vec3>::Read(e, j, ctx);
        d = Rotation::Euler(e);
        return;
    }
    if (j.is_array() && j.size() == 4) {
        glm::vec4 v(0.0f);
        FieldTraits<glm::vec4>::Read(v, j, ctx);
        // Content puts w last but the glm constructor takes it first. Normalizing lets content be
        // unscaled: [0, 0, 0, 2] becomes the identity rotation.
        d = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
        return;
    }
    throw FieldError("expected [x, y, z] degrees or an [x, y, z, w] quaternion, got " + JsonKind(j));
}

// Rotations go out as three Euler degrees even when they were authored as a quaternion, a form
// that Read accepts.
void FieldTraits<glm::quat>::Write(const glm::quat& s, const WriteContext&, nlohmann::json& out) {
    glm::vec3 e = Rotation::EulerAngles(s);
    out = nlohmann::json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::Read(Color& d, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives opaque red. Components collect here and reach the
        // field only once each has been read.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                throw FieldError("expected colour components as numbers, got " + JsonKind(j[i]));
            }
            c[i] = NumberRead::Float<float>(j[i]);
        }
        d = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        bool ok = false;
        // The length counts the '#', so 7 means RRGGBB and 9 adds AA. "#FF8000" scans to 255, 128
        // and 0 with alpha left at 255, giving about (1, 0.502, 0, 1) after division.
        if (s.size() == 7 && s[0] == '#') {
            ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3;
        } else if (s.size() == 9 && s[0] == '#') {
            ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        }
        if (!ok) {
            throw FieldError("'" + s + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        }
        d = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    (void)ctx;
    throw FieldError("expected a colour, got " + JsonKind(j));
}

void FieldTraits<Color>::Write(const Color& s, const WriteContext&, nlohmann::json& out) {
    out = nlohmann::json::array({s.r, s.g, s.b, s.a});
}

} // namespace Platform
