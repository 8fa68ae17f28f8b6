// The key-value settings store: integers and strings by key with a default.
// Kept as "settings.plist" in the writable directory; flush() writes it atomically.
// The file is (re)read when the writable directory changes (values not flushed by then are
// dropped). A setter only stores; flush() writes. Main thread only.
#pragma once

#include <string>

#include "engine/Value.h"

namespace eng {

class Settings {
public:
    static Settings& getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    // False (with a warning naming the cause) when the file cannot be written.
    bool flush();

    // Re-reads the store from the current writable directory (tests and start-up).
    void reload();

private:
    Settings();
    // Reloads when the writable directory is no longer the one the values came from.
    void followWritablePath() const;
    void load() const;

    mutable ValueMap values_;
    mutable std::string directory_;  // the writable directory values_ was read from
};

}  // namespace eng
