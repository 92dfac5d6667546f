#pragma once

#include <algorithm>
#include <vector>

namespace Platform {

// The enabled-and-active components of one kind, in the order they were enabled, so
// a system visits the ones it serves without walking the scene. Components add
// themselves in OnEnable and remove themselves in OnDisable; a loop that may enable or
// disable one of them walks a copy.
template <class T> class ActiveList {
public:
    static const std::vector<T*>& Items() { return List(); }
    static void Add(T* item) { List().push_back(item); }
    static void Remove(T* item) {
        auto& l = List();
        l.erase(std::remove(l.begin(), l.end(), item), l.end());
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace Platform
