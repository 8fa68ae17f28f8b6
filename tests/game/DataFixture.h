// The save-data tests' boot: a harness with a fixed clock, read in UTC, and helpers for the save
// file and the failed-check convention.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Harness.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

class DataFixture : public ::testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC.
    static constexpr int kNow = 1700000000;
    static constexpr int kToday = 20231114;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    DataManager* data() { return DataManager::getInstance(); }

    void openSaveGate() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
    }

    std::string savePath() const { return harness.writableDir() + "data.plist"; }
    bool saveExists() const { return std::filesystem::exists(savePath()); }
    eng::ValueMap readSave() const {
        return eng::FileUtils::getInstance().getValueMapFromFile(savePath());
    }

    void writeSave(const std::string& text) const {
        std::ofstream out(savePath(), std::ios::binary);
        out << text;
    }
    // A property-list file holding one dictionary with the given entries.
    void writeSaveDict(const std::string& entries) const {
        writeSave(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<dict>\n" +
            entries + "</dict>\n</plist>\n");
    }

    // The failed-check convention: the message at debug level, then the place at error level.
    bool checkFailed(const std::string& message, const std::string& function) const {
        const std::vector<eng::LogLine> lines = harness.logLines();
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].level == eng::LogLevel::Debug &&
                lines[i].text == "Assert failed: " + message &&
                lines[i + 1].level == eng::LogLevel::Error &&
                lines[i + 1].text.find("function:" + function + " ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static testkit::BootOptions boot() {
        testkit::BootOptions options;
        options.clock = kNow;
        return options;
    }

    testkit::Harness harness{boot()};
};
