#include "platform/render/MaterialList.h"

#include <utility>

namespace Platform {

MaterialList::MaterialList(Items items) {
    if (!items.empty()) {
        _items = std::make_shared<const Items>(std::move(items));
    }
}

MaterialList MaterialList::WithFirst(std::shared_ptr<Material> material) const {
    Items items = Get();
    if (items.empty()) {
        items.push_back(std::move(material));
    } else {
        items[0] = std::move(material);
    }
    return MaterialList(std::move(items));
}

const MaterialList::Items& MaterialList::Empty() {
    static const Items empty;
    return empty;
}

void FieldTraits<MaterialList>::Read(MaterialList& d, const nlohmann::json& j, ReadContext& ctx) {
    // Read into a list of this field's own, which it keeps however far the reading got, as a
    // plain list field does.
    MaterialList::Items items = d.Get();
    try {
        FieldTraits<MaterialList::Items>::Read(items, j, ctx);
    } catch (...) {
        d = MaterialList(std::move(items));
        throw;
    }
    d = MaterialList(std::move(items));
}

void FieldTraits<MaterialList>::Write(const MaterialList& s, const WriteContext& ctx, nlohmann::json& out) {
    FieldTraits<MaterialList::Items>::Write(s.Get(), ctx, out);
}

} // namespace Platform
