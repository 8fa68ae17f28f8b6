// printf-style formatting into a std::string, for picture names, keys and log lines.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace eng {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* pattern, va_list args);

// Outside text (a URL, a file's string, a server's words) made fit for one log line: control
// bytes shown as '?', and cut after `maxBytes` on a character boundary, marked "...".
constexpr size_t kMaxLoggedBytes = 200;
std::string loggable(const std::string& text, size_t maxBytes = kMaxLoggedBytes);

}  // namespace eng
