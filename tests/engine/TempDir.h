// A fresh directory under $TMPDIR (or /tmp) for one test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp needs the six X at the end and overwrites them
        // in place, so the pattern must be a writable string.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sorvel-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        // The closing slash lets the other methods append a file name directly.
        path_ = pattern + "/";
    }
    ~TempDir() {
        // The error_code form reports failure without throwing, which matters inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would name the same directory, and the first destructor to run would delete it under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute path ending with '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // when write returns.
        std::ofstream(path_ + name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](const eng::LogLine& line) { lines_.push_back(line); });
    }
    // The sink holds this object's address, so it is taken away before lines_ is destroyed.
    ~LogCapture() { eng::setLogSink({}); }

    bool contains(eng::LogLevel level, const std::string& part) const {
        for (const auto& line : lines_) {
            // The level must match exactly; a more severe line does not count.
            if (line.level == level && line.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const auto& line : lines_)
            n += line.level == level;
        return n;
    }

private:
    std::vector<eng::LogLine> lines_;
};
