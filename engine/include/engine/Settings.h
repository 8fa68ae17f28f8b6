// The key-value settings store: integers and strings by key with a default.
// Kept as "settings.plist" in the writable directory; flush() writes it atomically.
// The file is (re)read when the writable directory changes.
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
    bool flush();

    // Re-reads the store from the current writable directory (tests and start-up).
    void reload();

private:
    Settings();
    ValueMap values_;
};

}  // namespace eng
