// Collects every log line while it lives, from any thread (the web client logs from its own),
// in place of stderr: a passing test prints none of the lines it expects. When the test has
// failed by the time the capture goes, the lines are written to stderr after all.
// The engine has one log sink, so one capture at a time: a test booted with a Harness reads the
// harness's capture instead of making its own.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace testkit {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line captured so far, oldest first.
    std::vector<eng::LogLine> lines() const;
    // How many lines contain `fragment` (at `level`, or at any level when none is given).
    size_t count(const std::string& fragment,
                 std::optional<eng::LogLevel> level = std::nullopt) const;
    // How many lines there are at `level`.
    size_t count(eng::LogLevel level) const { return count(std::string(), level); }
    bool contains(const std::string& fragment,
                  std::optional<eng::LogLevel> level = std::nullopt) const {
        return count(fragment, level) > 0;
    }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<eng::LogLine> lines_;
};

}  // namespace testkit
