/*
 * Maps layer names to bit numbers through one table shared by the whole process, and reads and
 * writes masks as JSON. Lookups, mask building and the parsing of names all go through
 * NameToLayer, so a name resolves against whatever the table holds at that moment. The names
 * therefore have to be set before content that uses them is read. Writing puts out the bare
 * number, which keeps saved masks independent of the table.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
std::array<std::string, LayerMask::LayerCount>& Table() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this an empty name would match the
    // first of them.
    if (name.empty()) {
        return -1;
    }
    auto& t = Table();
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < LayerCount; ++i) {
        if (t[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < LayerCount ? Table()[layer] : std::string();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Layer '" + std::string(name) + "' is not defined; it is left out of the mask.");
            continue;
        }
        mask.value |= 1u << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < LayerCount) {
        Table()[layer] = std::move(name);
    }
}

void LayerMask::SetLayerNames(const std::array<std::string, LayerCount>& names) {
    Table() = names;
}

void LayerMask::ResetLayerNames() {
    Table() = {};
    Table()[0] = "Default";
}

void FieldTraits<LayerMask>::Write(const LayerMask& s, const WriteContext&, nlohmann::json& out) {
    out = s.value;
}

void FieldTraits<LayerMask>::Read(LayerMask& d, const nlohmann::json& j, ReadContext&) {
    auto layerOf = [](const nlohmann::json& n) {
        if (!n.is_string()) {
            throw FieldError("expected a layer name, got " + JsonKind(n));
        }
        int layer = LayerMask::NameToLayer(n.get<std::string>());
        if (layer < 0) {
            throw FieldError("'" + n.get<std::string>() + "' is not a layer name");
        }
        return 1u << layer;
    };
    if (j.is_number_integer()) {
        auto bits = j.get<int64_t>();
        if (bits < INT32_MIN || bits > UINT32_MAX) {
            throw FieldError("a layer mask has 32 bits; " + std::to_string(bits) + " does not fit");
        }
        d.value = static_cast<uint32_t>(bits); // -1 (all bits) is the usual way to write "everything"
        return;
    }
    if (j.is_string()) {
        d.value = layerOf(j);
        return;
    }
    if (j.is_array()) {
        // Bits gather in a local, so a bad entry throws before the target mask changes; an empty
        // list gives an empty mask. Names at layers 0 and 3 give 1 | 8 = 9.
        uint32_t bits = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                bits |= layerOf(j[i]);
            } catch (const FieldError& e) {
                // The index tells which entry of the list failed.
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        d.value = bits;
        return;
    }
    throw FieldError("expected a layer mask (a number, a layer name or a list of names), got " + JsonKind(j));
}

} // namespace Platform
