#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace Platform {

void ContactTracker::Replace(std::vector<ContactPair> next, std::vector<ContactEvent>& events) {
    std::sort(next.begin(), next.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    std::vector<ContactEvent> enters;
    size_t i = 0;
    size_t j = 0;
    while (i < _current.size() || j < next.size()) {
        if (i < _current.size() && _current[i].ended) {
            ++i;
            continue;
        }
        if (j == next.size() || (i < _current.size() && _current[i].pair.key < next[j].key)) {
            events.push_back({_current[i].pair, false});
            ++i;
        } else if (i == _current.size() || next[j].key < _current[i].pair.key) {
            enters.push_back({next[j], true});
            ++j;
        } else {
            if (_current[i].pair.kind != next[j].kind) {
                events.push_back({_current[i].pair, false});
                enters.push_back({next[j], true});
            }
            ++i;
            ++j;
        }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    _current.clear();
    _current.reserve(next.size());
    for (auto& p : next) {
        _current.push_back({p, false});
    }
    _ended = 0;
}

void ContactTracker::EndContactsOf(uint32_t serial, std::vector<ContactEvent>& events) {
    for (auto& e : _current) {
        if (!e.ended && (e.pair.SerialA() == serial || e.pair.SerialB() == serial)) {
            e.ended = true;
            ++_ended;
            events.push_back({e.pair, false});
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
