#pragma once

#include "platform/reflect/FieldTraits.h"
#include "platform/render/Material.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace Platform {

// The materials of a renderer's slots, one list shared by every renderer that has the
// same ones: a clone shares its original's list, and a change makes a new list for the
// renderer changed alone. A horde's parts each had their own copy of the same one or
// two pointers.
class MaterialList {
public:
    using Items = std::vector<std::shared_ptr<Material>>;

    MaterialList() = default;
    explicit MaterialList(Items items);
    MaterialList(std::initializer_list<std::shared_ptr<Material>> items) : MaterialList(Items(items)) {}
    template <std::input_iterator It> MaterialList(It first, It last) : MaterialList(Items(first, last)) {}

    const Items& Get() const { return _items ? *_items : Empty(); }
    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const std::shared_ptr<Material>& operator[](size_t i) const { return Get()[i]; }
    Items::const_iterator begin() const { return Get().begin(); }
    Items::const_iterator end() const { return Get().end(); }

    // A list like this one with `material` in slot 0 (added if there was none).
    MaterialList WithFirst(std::shared_ptr<Material> material) const;

private:
    static const Items& Empty();
    std::shared_ptr<const Items> _items; // null while empty
};

// Authored as the plain list of materials it always was.
template <> struct FieldTraits<MaterialList> {
    static const char* Name() { return FieldTraits<MaterialList::Items>::Name(); }
    static void Copy(MaterialList& d, const MaterialList& s, const CloneMap&) { d = s; }
    static void Read(MaterialList& d, const nlohmann::json& j, ReadContext& ctx);
    static void Write(const MaterialList& s, const WriteContext& ctx, nlohmann::json& out);
};

} // namespace Platform
