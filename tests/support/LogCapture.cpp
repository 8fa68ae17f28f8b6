/*
 * Takes the engine's log sink for its lifetime and stores the lines under a mutex, which every
 * reader takes too.
 */
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace testkit {

LogCapture::LogCapture() {
    eng::setLogSink([this](const eng::LogLine& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The sink must go first: the lines replayed below would otherwise come back into lines_ while
    // the loop walks it.
    eng::setLogSink({});
    // A failed test shows what it logged, as it would have gone to stderr.
    if (::testing::Test::HasFailure()) {
        for (const eng::LogLine& line : lines_)
            eng::logMessage(line.level, "%s", line.text.c_str());
    }
}

std::vector<eng::LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

size_t LogCapture::count(const std::string& fragment, std::optional<eng::LogLevel> level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    // An empty fragment is found in every text, leaving the level as the only filter.
    for (const eng::LogLine& line : lines_)
        if ((!level || line.level == *level) && line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace testkit
