/*
 * Builds strings from printf patterns and prepares text for one log line. format wraps its
 * arguments for formatV, which measures before it writes.
 */
#include "engine/StringFormat.h"

#include <cstdio>

namespace eng {

std::string formatV(const char* pattern, va_list args) {
    va_list again;
    // The measuring call uses up args, so the writing call needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // An empty result or an encoding error (negative length) leaves out empty.
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string out = formatV(pattern, args);
    va_end(args);
    return out;
}

std::string loggable(const std::string& text, size_t maxBytes) {
    std::string out = text;
    if (out.size() > maxBytes) {
        size_t cut = maxBytes;
        // Steps back over UTF-8 continuation bytes so that no character is split: cutting "aé" at
        // 2 bytes keeps "a". The three dots come on top of maxBytes.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
        out += "...";
    }
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return out;
}

}  // namespace eng
