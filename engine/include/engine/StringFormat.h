// printf-style formatting into a std::string, for picture names, keys and log lines.
#pragma once

#include <cstdarg>
#include <string>

namespace eng {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* pattern, va_list args);

}  // namespace eng
