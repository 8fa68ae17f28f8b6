// The settings store: values by key, kept in "settings.plist" in the writable directory.
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

using eng::FileUtils;
using eng::LogLevel;
using eng::Settings;
using eng::Value;
using eng::ValueMap;

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty directory, while the Settings object is one instance shared by the
// whole process. The fresh directory is what keeps one test's values out of the next.
class SettingsStore : public ::testing::Test {
protected:
    // Runs after dir is built, and moves the shared store to the new directory before the test
    // body reads or sets a key. If the path is refused, the ASSERT keeps the body from running.
    void SetUp() override { ASSERT_TRUE(FileUtils::getInstance().setWritablePath(dir.path())); }

    testkit::TempDir dir;
    Settings& settings = Settings::getInstance();
};

TEST_F(SettingsStore, AbsentKeysReadAsTheDefault) {
    EXPECT_EQ(settings.getIntegerForKey("bgmKey", 2), 2);
    // With no second argument an absent number reads as 0, and absent text reads as an empty
    // string.
    EXPECT_EQ(settings.getIntegerForKey("bgmKey"), 0);
    EXPECT_EQ(settings.getStringForKey("formNameKey", "OOOOO"), "OOOOO");
    EXPECT_EQ(settings.getStringForKey("formNameKey"), "");
}

TEST_F(SettingsStore, SetterStoresWithoutWriting) {
    settings.setIntegerForKey("seKey", 3);
    settings.setStringForKey("formNameKey", "小明");
    EXPECT_EQ(settings.getIntegerForKey("seKey", 2), 3);
    EXPECT_EQ(settings.getStringForKey("formNameKey", "OOOOO"), "小明");
    // The setters change memory only, so no file may appear before a flush.
    EXPECT_FALSE(fs::exists(dir / "settings.plist"));

    settings.reload();  // what a restart without flush would see
    EXPECT_EQ(settings.getIntegerForKey("seKey", 2), 2);
    EXPECT_EQ(settings.getStringForKey("formNameKey", "OOOOO"), "OOOOO");
}

TEST_F(SettingsStore, FlushedValuesSurviveAReload) {
    settings.setIntegerForKey("genderKey", 1);
    // A large negative number that still fits a 32-bit int, whose lowest value is -2147483648, so
    // it must come back with its sign and each digit.
    settings.setIntegerForKey("CD", -1700000000);
    settings.setStringForKey("formNameKey", "姐姐");
    ASSERT_TRUE(settings.flush());

    settings.setIntegerForKey("genderKey", 0);  // not flushed: lost on reload
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("genderKey"), 1);
    EXPECT_EQ(settings.getIntegerForKey("CD"), -1700000000);
    EXPECT_EQ(settings.getStringForKey("formNameKey"), "姐姐");

    // The file is a plain property list with typed entries.
    ValueMap file = FileUtils::getInstance().getValueMapFromFile(dir / "settings.plist");
    // Compares the whole map, so a stray key fails as well as a wrong value. Value equality also
    // needs the same kind, so a number saved as text would not match.
    EXPECT_EQ(Value(file), Value(ValueMap{{"CD", Value(-1700000000)},
                                          {"formNameKey", Value("姐姐")},
                                          {"genderKey", Value(1)}}));
    // A flush that succeeds must leave no temporary file beside the store.
    EXPECT_FALSE(fs::exists(dir / "settings.plist.tmp"));
}

TEST_F(SettingsStore, ReadsAFileAlreadyThereAndConvertsKinds) {
    // The stored kinds differ from the kinds asked for below: the text "3" reads as 3, the integer
    // 12 as "12", and the real 2.7 is cut to 2.
    ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(
        {{"bgmKey", Value("3")}, {"formNameKey", Value(12)}, {"pushKey", Value(2.7)}},
        dir / "settings.plist"));
    // The file was written past the store, so the reload makes it take the new contents, whatever
    // it held before.
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("bgmKey", 2), 3);
    EXPECT_EQ(settings.getStringForKey("formNameKey"), "12");
    EXPECT_EQ(settings.getIntegerForKey("pushKey"), 2);
}

TEST_F(SettingsStore, FollowsTheWritableDirectory) {
    settings.setIntegerForKey("voiceKey", 1);
    ASSERT_TRUE(settings.flush());

    testkit::TempDir other;
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(other.path()));
    // The 1 flushed in the first directory must not follow the store here, so the default 2 comes
    // back.
    EXPECT_EQ(settings.getIntegerForKey("voiceKey", 2), 2);
    // Stores a different value under the same key. If the two directories shared values, the last
    // check would read 0 instead of 1.
    settings.setIntegerForKey("voiceKey", 0);
    ASSERT_TRUE(settings.flush());

    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(dir.path()));
    EXPECT_EQ(settings.getIntegerForKey("voiceKey", 2), 1);
}

TEST_F(SettingsStore, CorruptFileStartsEmptyAndIsReplacedOnFlush) {
    // The document breaks off after a key, with dict and plist still open, so the reader has to
    // reject it.
    dir.write("settings.plist", "<?xml version=\"1.0\"?><plist><dict><key>bgmKey</key>");
    // The capture has to exist before the reload, since it collects only lines logged during its
    // lifetime.
    testkit::LogCapture log;
    settings.reload();
    EXPECT_TRUE(log.contains("settings.plist", LogLevel::Warn));
    EXPECT_EQ(settings.getIntegerForKey("bgmKey", 2), 2);

    settings.setIntegerForKey("bgmKey", 1);
    ASSERT_TRUE(settings.flush());
    // Reading the file again shows that the flush put a readable document in place of the broken
    // one.
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("bgmKey", 2), 1);
}

TEST_F(SettingsStore, FailedFlushReportsAndKeepsTheOldFile) {
    settings.setIntegerForKey("bgmKey", 1);
    ASSERT_TRUE(settings.flush());
    // The file now holds 1 and memory holds 3, so the later reads can tell which of the two they
    // see.
    settings.setIntegerForKey("bgmKey", 3);
    testkit::LogCapture log;
    {
        // The inner block keeps the limit to this one flush. Ten bytes are too few for the
        // document, so the write breaks off part-way.
        testkit::FileSizeLimit full(10);  // the disk fills up during the write
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_TRUE(log.contains("settings.plist", LogLevel::Warn));
    EXPECT_EQ(settings.getIntegerForKey("bgmKey"), 3);  // memory keeps the new value

    // Reading 1 after the reload shows that the failed write did not touch the file of the earlier
    // flush.
    settings.reload();
    EXPECT_EQ(settings.getIntegerForKey("bgmKey"), 1);
}

// Does not use the fixture, because the fixture would set a writable directory. The test counts on
// none being set when it runs.
TEST(SettingsWithoutDirectory, FlushFailsAndValuesStayInMemory) {
    testkit::LogCapture log;
    Settings& settings = Settings::getInstance();
    settings.setStringForKey("formNameKey", "x");
    EXPECT_FALSE(settings.flush());
    EXPECT_TRUE(log.contains("no writable directory", LogLevel::Warn));
    EXPECT_EQ(settings.getStringForKey("formNameKey"), "x");
}

}  // namespace
