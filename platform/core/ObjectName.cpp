#include "platform/core/ObjectName.h"

#include <mutex>
#include <unordered_map>

namespace Platform {

struct ObjectName::Entry {
    std::string text;
    size_t holders = 0;
};

namespace {
// Keyed by a view of the entry's own text, which stays put while the entry lives.
struct Table {
    std::mutex lock;
    std::unordered_map<std::string_view, ObjectName::Entry*> entries;
};

// Never destroyed: objects let go of their names during the program's teardown, after
// statics would be gone.
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}
} // namespace

ObjectName::ObjectName(const ObjectName& other) : _entry(other._entry) {
    if (_entry != nullptr) {
        std::lock_guard guard(TheTable().lock);
        ++_entry->holders;
    }
}

ObjectName& ObjectName::operator=(const ObjectName& other) {
    if (other._entry != _entry) {
        Drop();
        _entry = other._entry;
        if (_entry != nullptr) {
            std::lock_guard guard(TheTable().lock);
            ++_entry->holders;
        }
    }
    return *this;
}

const std::string& ObjectName::Text() const {
    static const std::string empty;
    return _entry != nullptr ? _entry->text : empty;
}

size_t ObjectName::SharedTexts() {
    Table& table = TheTable();
    std::lock_guard guard(table.lock);
    return table.entries.size();
}

void ObjectName::Assign(std::string_view text) {
    if (_entry != nullptr && _entry->text == text) {
        return;
    }
    // Found or made before the old text is let go: `text` may be a view of it.
    Entry* found = nullptr;
    if (!text.empty()) {
        Table& table = TheTable();
        std::lock_guard guard(table.lock);
        auto it = table.entries.find(text);
        if (it == table.entries.end()) {
            auto* made = new Entry{std::string(text)};
            it = table.entries.emplace(std::string_view(made->text), made).first;
        }
        found = it->second;
        ++found->holders;
    }
    Drop();
    _entry = found;
}

void ObjectName::Drop() {
    if (_entry == nullptr) {
        return;
    }
    Table& table = TheTable();
    std::unique_lock guard(table.lock);
    if (--_entry->holders == 0) {
        table.entries.erase(std::string_view(_entry->text));
        guard.unlock();
        delete _entry;
    }
    _entry = nullptr;
}

} // namespace Platform
