/*
 * Walks text one UTF-8 sequence at a time. SequenceLength decides whether a well-formed sequence
 * starts at a position; IsValid stops at the first 0, while Printable replaces that byte and goes
 * on.
 */
#include "platform/services/Utf8.h"

namespace Platform {

size_t Utf8::SequenceLength(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0, as do stray
    // continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
        high = lead == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
    } else {
        return 0;
    }
    // Has to precede the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (at + length > text.size()) {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t n = SequenceLength(text, at);
        if (n == 0) {
            return false;
        }
        at += n;
    }
    return true;
}

std::string Utf8::Printable(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t n = SequenceLength(text, at);
        if (n == 0) {
            out += '?';
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

} // namespace Platform
