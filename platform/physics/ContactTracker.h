#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {

class Collider;

enum class ContactKind : uint8_t { Trigger, Collision };

// One touching pair; `a` is the collider with the lower serial.
struct ContactPair {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectHandle aHandle{};
    ObjectHandle bHandle{};
    ContactKind kind = ContactKind::Trigger;
    glm::vec3 point{0};
    glm::vec3 normal{0}; // from b towards a

    static uint64_t KeyOf(uint32_t serialA, uint32_t serialB) {
        return static_cast<uint64_t>(serialA) << 32 | serialB;
    }
    uint32_t SerialA() const { return static_cast<uint32_t>(key >> 32); }
    uint32_t SerialB() const { return static_cast<uint32_t>(key); }
};

struct ContactEvent {
    ContactPair pair;
    bool enter = false;
    // Sides to tell (1 = a, 2 = b); an exit goes only to the sides that heard the enter.
    uint8_t sides = 3;
};

// The set of pairs touching after the last step, kept sorted by key so that the
// next step's set can be diffed against it in one pass and reports come out in a
// stable order: by pair, the earlier-registered collider first; exits before enters.
class ContactTracker {
public:
    // Takes the pairs touching now (any order, no duplicates) and appends what changed.
    void Replace(std::vector<ContactPair> next, std::vector<ContactEvent>& events);
    // Ends every contact of one collider, appending an exit for each.
    void EndContactsOf(uint32_t serial, std::vector<ContactEvent>& events);
    // Forgets everything without reports (the world is going away).
    void Clear();

    bool IsCurrent(uint64_t key, ContactKind kind) const;
    // Records that the enter of a pair went out; a contact that ends before its enter
    // was announced ends silently, so no side ever sees an exit without an enter.
    bool Announce(uint64_t key, ContactKind kind, uint8_t side);
    size_t Count() const { return _current.size() - _ended; }
    // Pairs touching now, in report order.
    std::vector<ContactPair> Pairs() const;

private:
    struct Entry {
        ContactPair pair;
        bool ended = false;
        uint8_t announced = 0; // sides that heard the enter
    };
    Entry* Find(uint64_t key);
    std::vector<Entry> _current;
    size_t _ended = 0;
};

} // namespace Platform
