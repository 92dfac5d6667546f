#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// A scene object's name, held as one shared copy per distinct text. A horde's clones
// repeat the same few dozen names across hundreds of thousands of objects, and a string
// in each object took 32 of its bytes where this takes 8. A text is let go with the last
// name that holds it, so names made up at run time do not pile up.
class ObjectName {
public:
    ObjectName() = default;
    explicit ObjectName(std::string_view text) { Assign(text); }
    ObjectName(const ObjectName& other);
    ObjectName& operator=(const ObjectName& other);
    ObjectName& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~ObjectName() { Drop(); }

    // Valid while this name holds it (until it is assigned or destroyed).
    const std::string& Text() const;

    // Distinct texts held by all names now.
    static size_t SharedTexts();

    struct Entry; // one shared text and how many names hold it

private:
    void Assign(std::string_view text);
    void Drop();

    Entry* _entry = nullptr; // null for the empty name
};

} // namespace Platform
