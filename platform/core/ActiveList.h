#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Platform {

// The enabled-and-active components of one kind, in the order they were enabled, so
// a system visits the ones it serves without walking the scene. Components add
// themselves in OnEnable and remove themselves in OnDisable; a loop that may enable or
// disable one of them walks a copy.
//
// A horde enables and disables thousands of these a frame, so neither may cost a walk
// of the list: a removal only leaves a hole, found through the item's enable number
// (the list is sorted by it), and the holes are closed in one stable pass the next
// time the list is read.
template <class T> class ActiveList;

// A kind listed by the tens of thousands (a horde's mesh parts) keeps its enable number
// itself by deriving from this, and spares the list's table from items to numbers, about
// 40 bytes an item.
template <class T> class ActiveListed {
    friend class ActiveList<T>;
    uint64_t _activeNumber = 0; // 0 while not listed
};

template <class T> class ActiveList {
public:
    static const std::vector<T*>& Items() {
        State& s = Get();
        if (s.holes != 0) {
            Compact(s);
        }
        return s.items;
    }

    // Listing an item twice would make its system serve it twice; it keeps its place.
    static void Add(T* item) {
        State& s = Get();
        if constexpr (KeepsNumbers) {
            uint64_t& number = static_cast<ActiveListed<T>*>(item)->_activeNumber;
            if (number != 0) {
                return;
            }
            number = s.nextNumber;
        } else if (!s.numberOf.try_emplace(item, s.nextNumber).second) {
            return;
        }
        s.items.push_back(item);
        s.numbers.push_back(s.nextNumber++);
    }

    static void Remove(T* item) {
        State& s = Get();
        uint64_t number = 0;
        if constexpr (KeepsNumbers) {
            uint64_t& kept = static_cast<ActiveListed<T>*>(item)->_activeNumber;
            if (kept == 0) {
                return;
            }
            number = kept;
            kept = 0;
        } else {
            auto it = s.numberOf.find(item);
            if (it == s.numberOf.end()) {
                return;
            }
            number = it->second;
            s.numberOf.erase(it);
        }
        auto place = std::lower_bound(s.numbers.begin(), s.numbers.end(), number);
        s.items[static_cast<size_t>(place - s.numbers.begin())] = nullptr;
        ++s.holes;
        // A list nobody reads (no renderer in a headless run) would otherwise grow by a
        // hole for every disable; closing them once they are half keeps the cost per
        // removal constant on average.
        if (s.holes > MinHolesToClose && s.holes * 2 > s.items.size()) {
            Compact(s);
        }
    }

    // Places held, holes included: what the list costs in memory.
    static size_t HeldPlaces() { return Get().items.size(); }

private:
    static constexpr size_t MinHolesToClose = 64;
    static constexpr bool KeepsNumbers = std::is_base_of_v<ActiveListed<T>, T>;

    struct State {
        std::vector<T*> items;                           // nullptr where an item was removed
        std::vector<uint64_t> numbers;                   // enable number of each place, ascending
        std::unordered_map<const T*, uint64_t> numberOf; // unless the items keep their own
        uint64_t nextNumber = 1;
        size_t holes = 0;
    };

    static void Compact(State& s) {
        size_t kept = 0;
        for (size_t i = 0; i < s.items.size(); ++i) {
            if (s.items[i] != nullptr) {
                s.items[kept] = s.items[i];
                s.numbers[kept] = s.numbers[i];
                ++kept;
            }
        }
        s.items.resize(kept);
        s.numbers.resize(kept);
        s.holes = 0;
    }

    static State& Get() {
        static State state;
        return state;
    }
};

} // namespace Platform
