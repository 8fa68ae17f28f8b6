/*
 * Keeps key-value settings in memory and stores them in one file in the writable directory.
 * Getters, setters and flush first check whether that directory has changed and, if so, reload
 * from the new place, so values set but not flushed before the change are dropped. Setters change
 * memory only; flush is what writes the file.
 */
#include "engine/Settings.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

constexpr const char* kFileName = "settings.plist";

}  // namespace

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

Settings::Settings() {
    load();
}

void Settings::reload() {
    load();
}

void Settings::load() const {
    // Recorded even when empty, so followWritablePath then sees no difference and values set
    // without a directory stay in memory.
    directory_ = FileUtils::getInstance().getWritablePath();
    values_.clear();
    if (directory_.empty())
        return;
    // A missing file is a first run; a broken one has been logged by the reader.
    values_ = FileUtils::getInstance().getValueMapFromFile(directory_ + kFileName);
}

// Const, like load, because the getters need it too.
void Settings::followWritablePath() const {
    if (directory_ != FileUtils::getInstance().getWritablePath())
        load();
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    followWritablePath();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asInt();
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    followWritablePath();
    values_[key] = Value(value);
}

std::string Settings::getStringForKey(const std::string& key,
                                      const std::string& defaultValue) const {
    followWritablePath();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    followWritablePath();
    values_[key] = Value(value);
}

bool Settings::flush() {
    followWritablePath();
    if (directory_.empty()) {
        ENG_LOG_WARN("settings not written: no writable directory is set");
        return false;
    }
    return FileUtils::getInstance().writeValueMapToFile(values_, directory_ + kFileName);
}

}  // namespace eng
