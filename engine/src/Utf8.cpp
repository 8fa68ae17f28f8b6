/*
 * Converts between UTF-8 bytes and code points, and counts, cuts and measures text in characters.
 * decodeAt is the one strict decoder; forEach walks a string with it, skips bytes that start no
 * valid character and stops early when the visitor returns false. Most public functions are small
 * visitors over forEach, while decodeReplacing runs its own loop because it must see the bad bytes
 * too.
 */
#include "engine/Utf8.h"

namespace eng::utf8 {
namespace {

// Decodes the character at `i`; returns its byte length, or 0 when the byte there starts no valid
// character (the caller skips one byte).
size_t decodeAt(const std::string& s, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t value;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 are left out of this range: they could only encode values below
        // 0x80, so two-byte forms need no overlong check later.
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the string is refused before its missing bytes are read.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // A value that fits a shorter form is refused, so each character has one accepted spelling.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF)
        return 0;
    code = value;
    return length;
}

template <class Visit>
void forEach(const std::string& text, Visit visit) {
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t length = decodeAt(text, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        if (!visit(code, i, length))
            return;
        i += length;
    }
}

}  // namespace

std::vector<Char> decode(const std::string& text) {
    std::vector<Char> out;
    out.reserve(text.size());
    int units = 0;
    forEach(text, [&](char32_t code, size_t offset, size_t) {
        out.push_back({code, offset, units});
        // Code points above 0xFFFF take a surrogate pair in UTF-16, so the next character's unit
        // index moves by 2.
        units += code > 0xFFFF ? 2 : 1;
        return true;
    });
    return out;
}

int utf16Length(const std::string& text) {
    int units = 0;
    forEach(text, [&](char32_t code, size_t, size_t) {
        units += code > 0xFFFF ? 2 : 1;
        return true;
    });
    return units;
}

size_t characterCount(const std::string& text) {
    size_t count = 0;
    forEach(text, [&](char32_t, size_t, size_t) {
        ++count;
        return true;
    });
    return count;
}

// Skipped bytes are not copied, so the result is valid UTF-8 even when the input is not.
std::string truncate(const std::string& text, size_t maxCharacters) {
    std::string out;
    size_t count = 0;
    forEach(text, [&](char32_t, size_t offset, size_t length) {
        if (count == maxCharacters)
            return false;
        out.append(text, offset, length);
        ++count;
        return true;
    });
    return out;
}

// Cuts at the start of the last valid character, so stray bytes after it go as well; text without
// a valid character becomes empty.
std::string dropLast(const std::string& text) {
    size_t lastOffset = std::string::npos;
    forEach(text, [&](char32_t, size_t offset, size_t) {
        lastOffset = offset;
        return true;
    });
    return lastOffset == std::string::npos ? std::string() : text.substr(0, lastOffset);
}

std::u32string decodeReplacing(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t length = decodeAt(text, i, code);
        // Each bad byte gives its own replacement character, where forEach would pass over it in
        // silence.
        out.push_back(length == 0 ? U'\uFFFD' : code);
        i += length == 0 ? 1 : length;
    }
    return out;
}

// Picks the shortest form for the code point: 0xE9 takes two bytes, 0xC0 | 3 and 0x80 | 0x29,
// which is C3 A9.
void append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace eng::utf8
