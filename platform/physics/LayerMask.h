#pragma once

#include "platform/reflect/FieldOps.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

// A set of the 32 scene layers, one bit each. Layer names come from a process-wide
// table that the program fills from its content; layer 0 is "Default" until then.
struct LayerMask {
    static constexpr int LayerCount = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < LayerCount ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && (value >> layer & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // -1 for a name the table does not hold.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    // Replaces the whole table; unnamed entries are empty.
    static void SetLayerNames(const std::array<std::string, LayerCount>& names);
    static void ResetLayerNames();
};

// Content writes a mask as a number of bits, one layer name, or a list of names.
template <> struct FieldTraits<LayerMask> {
    static const char* Name() { return "layer mask"; }
    static void Copy(LayerMask& d, const LayerMask& s, const CloneMap&) { d = s; }
    static void Read(LayerMask& d, const nlohmann::json& j, ReadContext& ctx);
    static void Write(const LayerMask& s, const WriteContext&, nlohmann::json& out);
};

} // namespace Platform
