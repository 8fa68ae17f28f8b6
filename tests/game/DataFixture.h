// A fresh writable directory, a fixed clock in UTC and a captured log for the save-data tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataManager.h"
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
        std::string tmpl = (std::filesystem::temp_directory_path() / "sorvel-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        eng::FileUtils::getInstance().setWritablePath(dir);
        eng::Clock::set(kNow);
        eng::setLogSink([this](const eng::LogLine& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        eng::setLogSink({});
        std::filesystem::remove_all(dir);
    }

    DataManager* data() { return DataManager::getInstance(); }

    void openSaveGate() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
    }

    std::string savePath() const {
        return eng::FileUtils::getInstance().getWritablePath() + "data.plist";
    }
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

    bool logged(eng::LogLevel level, const std::string& text) const {
        for (const eng::LogLine& l : logLines) {
            if (l.level == level && l.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // The failed-check convention: the message at debug level, then the place at error level.
    bool checkFailed(const std::string& message, const std::string& function) const {
        for (size_t i = 0; i + 1 < logLines.size(); ++i) {
            if (logLines[i].level == eng::LogLevel::Debug &&
                logLines[i].text == "Assert failed: " + message &&
                logLines[i + 1].level == eng::LogLevel::Error &&
                logLines[i + 1].text.find("function:" + function + " ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string dir;
    std::vector<eng::LogLine> logLines;
};
