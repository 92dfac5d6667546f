#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Platform {

// A clip's interleaved samples read as floats in [-1, 1], whichever way the clip stores
// them: floats as made, or the 16-bit values of a 16-bit file, converted on reading
// exactly as the file's conversion to float would have.
class AudioSamples {
public:
    static constexpr float Pcm16Scale = 1.0f / 32768.0f;
    static float FromPcm16(int16_t s) { return static_cast<float>(s) * Pcm16Scale; }

    AudioSamples(const float* floats, const int16_t* pcm16, size_t count)
        : _floats(floats), _pcm16(pcm16), _count(count) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = float;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = float;

        Iterator() = default;
        Iterator(const AudioSamples* owner, size_t index) : _owner(owner), _index(index) {}
        float operator*() const { return (*_owner)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const AudioSamples* _owner = nullptr;
        size_t _index = 0;
    };
    using const_iterator = Iterator;
    using iterator = Iterator;
    using value_type = float;

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    float operator[](size_t i) const { return _pcm16 != nullptr ? FromPcm16(_pcm16[i]) : _floats[i]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _count}; }

    // Exactly one of these is set on a clip with samples.
    const float* Floats() const { return _floats; }
    const int16_t* Pcm16() const { return _pcm16; }

    bool operator==(const std::vector<float>& other) const;

private:
    const float* _floats;
    const int16_t* _pcm16;
    size_t _count;
};

} // namespace Platform
