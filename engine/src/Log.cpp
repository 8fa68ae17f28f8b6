/*
 * Formats messages and passes each to the sink or, when none is set, to stderr if its level is
 * high enough. One mutex guards the sink, the threshold and the output, so lines from several
 * threads do not mix. All three are function-local statics, built on first use, so logging also
 * works while other globals are still being initialised.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/StringFormat.h"

namespace eng {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

// Runs once, on the first use of the threshold. A missing or unknown value gives Info.
LogLevel initialStderrLevel() {
    const char* env = std::getenv("SORVEL_LOG");
    if (env && std::strcmp(env, "debug") == 0)
        return LogLevel::Debug;
    if (env && std::strcmp(env, "warn") == 0)
        return LogLevel::Warn;
    if (env && std::strcmp(env, "error") == 0)
        return LogLevel::Error;
    return LogLevel::Info;
}

LogLevel& stderrLevel() {
    static LogLevel level = initialStderrLevel();
    return level;
}

std::function<void(const LogLine&)>& sink() {
    static std::function<void(const LogLine&)> s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void logMessage(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatV(format, args);
    va_end(args);

    // Taken after formatting, so other threads wait only for the output. The sink runs with the
    // mutex held and must not log or call the setters here.
    std::lock_guard<std::mutex> lock(logMutex());
    if (sink())
        sink()(LogLine{level, text});
    else if (level >= stderrLevel())
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void setStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    stderrLevel() = level;
}

void setLogSink(std::function<void(const LogLine&)> s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

void failedCheck(const char* message, const char* file, const char* function, int line) {
    logMessage(LogLevel::Debug, "Assert failed: %s", message);
    // The place, with the message again: the debug line is not on stderr by default.
    logMessage(LogLevel::Error, "%s function:%s line:%d: %s", file, function, line, message);
}

}  // namespace eng
