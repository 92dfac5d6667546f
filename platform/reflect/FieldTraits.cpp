#include "platform/reflect/FieldOps.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <cstdio>

namespace Platform {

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
        d = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
        return;
    }
    throw FieldError("expected [x, y, z] degrees or an [x, y, z, w] quaternion, got " + JsonKind(j));
}

nlohmann::json FieldTraits<glm::quat>::Write(const glm::quat& s, const WriteContext&) {
    glm::vec3 e = Rotation::EulerAngles(s);
    return nlohmann::json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::Read(Color& d, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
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

nlohmann::json FieldTraits<Color>::Write(const Color& s, const WriteContext&) {
    return nlohmann::json::array({s.r, s.g, s.b, s.a});
}

} // namespace Platform
