/*
 * Turns the difference between the last set of touching pairs and the next into exit and enter
 * events. `_current` stays sorted by key, which both the merge in Replace and the binary searches
 * rely on. For that reason EndContactsOf only marks entries as ended, and the next Replace drops
 * them. Each entry's `announced` bits record which sides have been told of the contact, and only
 * those sides are sent its exit.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace Platform {

void ContactTracker::Replace(std::vector<ContactPair> next, std::vector<ContactEvent>& events) {
    std::sort(next.begin(), next.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    next.erase(std::unique(next.begin(), next.end(),
                           [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
               next.end());
    std::vector<ContactEvent> enters;
    std::vector<uint64_t> announcedKeys; // pairs that went on touching
    size_t i = 0;
    size_t j = 0;
    while (i < _current.size() || j < next.size()) {
        // The exit was already reported when the contact ended. If the pair is touching again it
        // finds no match here and enters anew.
        if (i < _current.size() && _current[i].ended) {
            ++i;
            continue;
        }
        // Both lists are walked in key order. With 2 and 5 current and 5 and 7 next, 2 exits, 5 is
        // matched and 7 enters.
        if (j == next.size() || (i < _current.size() && _current[i].pair.key < next[j].key)) {
            if (_current[i].announced != 0) {
                events.push_back({_current[i].pair, false, _current[i].announced});
            }
            ++i;
        } else if (i == _current.size() || next[j].key < _current[i].pair.key) {
            enters.push_back({next[j], true, 3});
            ++j;
        } else {
            // A pair that changed kind, or that not both sides have heard of, starts over: whoever
            // was told gets an exit, then both sides get an enter.
            if (_current[i].pair.kind != next[j].kind || _current[i].announced != 3) {
                if (_current[i].announced != 0) {
                    events.push_back({_current[i].pair, false, _current[i].announced});
                }
                enters.push_back({next[j], true, 3});
            } else {
                announcedKeys.push_back(next[j].key);
            }
            ++i;
            ++j;
        }
    }
    // Exits go first, so a pair that starts over leaves before it enters.
    events.insert(events.end(), enters.begin(), enters.end());
    _current.clear();
    _current.reserve(next.size());
    size_t k = 0;
    for (auto& p : next) {
        while (k < announcedKeys.size() && announcedKeys[k] < p.key) {
            ++k;
        }
        // Only contacts that went on keep both bits. A new one starts at 0 until Announce records
        // its sides; if that has not happened by the next Replace, its enter is sent again.
        bool going = k < announcedKeys.size() && announcedKeys[k] == p.key;
        _current.push_back({p, false, static_cast<uint8_t>(going ? 3 : 0)});
    }
    _ended = 0;
}

ContactTracker::Entry* ContactTracker::Find(uint64_t key) {
    auto it = std::lower_bound(_current.begin(), _current.end(), key,
                               [](const Entry& e, uint64_t k) { return e.pair.key < k; });
    return it != _current.end() && it->pair.key == key ? &*it : nullptr;
}

// Refuses a pair that is gone, ended or now of another kind. The sides recorded here decide who
// hears of the exit later.
bool ContactTracker::Announce(uint64_t key, ContactKind kind, uint8_t side) {
    Entry* e = Find(key);
    if (e == nullptr || e->ended || e->pair.kind != kind) {
        return false;
    }
    e->announced |= side;
    return true;
}

// A serial can be either half of a key, so the sorted order does not help and every entry is
// checked. Ended entries are skipped, so a repeated call reports nothing twice.
void ContactTracker::EndContactsOf(uint32_t serial, std::vector<ContactEvent>& events) {
    for (auto& e : _current) {
        if (!e.ended && (e.pair.SerialA() == serial || e.pair.SerialB() == serial)) {
            e.ended = true;
            ++_ended;
            if (e.announced != 0) {
                events.push_back({e.pair, false, e.announced});
            }
        }
    }
}

void ContactTracker::Clear() {
    _current.clear();
    _ended = 0;
}

bool ContactTracker::IsCurrent(uint64_t key, ContactKind kind) const {
    auto it = std::lower_bound(_current.begin(), _current.end(), key,
                               [](const Entry& e, uint64_t k) { return e.pair.key < k; });
    return it != _current.end() && it->pair.key == key && !it->ended && it->pair.kind == kind;
}

std::vector<ContactPair> ContactTracker::Pairs() const {
    std::vector<ContactPair> out;
    out.reserve(Count());
    for (auto& e : _current) {
        if (!e.ended) {
            out.push_back(e.pair);
        }
    }
    return out;
}

} // namespace Platform
