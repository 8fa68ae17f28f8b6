// UTF-8 helpers for the text nodes. Malformed bytes (a stray continuation byte, a sequence cut
// short, a surrogate or a value past U+10FFFF) are skipped: they decode to nothing, count as no
// character and take no UTF-16 unit, so a prefix cut in the middle of a character is harmless.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng::utf8 {

struct Char {
    char32_t code;
    size_t byteOffset;  // where the character starts in the text
    int utf16Index;     // its first UTF-16 unit
};

std::vector<Char> decode(const std::string& text);
// UTF-16 units of the text (characters past U+FFFF take two).
int utf16Length(const std::string& text);
size_t characterCount(const std::string& text);
// The text cut after its first `maxCharacters` characters (malformed bytes dropped).
std::string truncate(const std::string& text, size_t maxCharacters);
// The text without its last character.
std::string dropLast(const std::string& text);
// The characters of the text, each malformed byte read as U+FFFD (for writers that must emit
// valid text whatever they were given).
std::u32string decodeReplacing(const std::string& text);
// Appends the UTF-8 form of a character up to U+10FFFF.
void append(std::string& out, char32_t code);

}  // namespace eng::utf8
