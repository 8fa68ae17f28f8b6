// Logging with levels, to stderr and to a sink that tests can read.
// failedCheck() is the convention for a check that fails: it logs "Assert failed: %s" at debug
// level, then "%s function:%s line:%d: %s" (the place, then the message) at error level, and
// returns so that the caller goes on.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define ENG_LOG_DEBUG(...) ::eng::logMessage(::eng::LogLevel::Debug, __VA_ARGS__)
#define ENG_LOG_INFO(...) ::eng::logMessage(::eng::LogLevel::Info, __VA_ARGS__)
#define ENG_LOG_WARN(...) ::eng::logMessage(::eng::LogLevel::Warn, __VA_ARGS__)
#define ENG_LOG_ERROR(...) ::eng::logMessage(::eng::LogLevel::Error, __VA_ARGS__)

// Lowest level written to stderr (default Info; SORVEL_LOG=debug lowers it).
void setStderrLevel(LogLevel level);
// A sink receives every line at every level in place of stderr; pass an empty function to
// remove it.
void setLogSink(std::function<void(const LogLine&)> sink);

void failedCheck(const char* message, const char* file, const char* function, int line);
// Checks a condition the game relies on; on failure logs it and goes on.
#define ENG_CHECK(cond, message)                                       \
    do {                                                               \
        if (!(cond))                                                   \
            ::eng::failedCheck(message, __FILE__, __func__, __LINE__); \
    } while (0)

}  // namespace eng
