// "data.plist": the save gate, round trips, partial and damaged files, and other plist tools.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>

#include "DataFixture.h"
#include "FileSizeLimit.h"
#include "LoginBonus.h"
#include "engine/StringFormat.h"

namespace {

using Config::CharaData;

// Ties a plist key to the getter that must return its value, so one table drives building the
// file, checking the loaded fields and checking the file saved again. The getters are plain
// function pointers, which lambdas without captures convert to; a capturing lambda would not
// compile here.
struct ScalarRow {
    const char* key;
    int (*get)(const DataManager*);
};
// Every integer entry but "_endTime", which has no getter. (Lambdas rather than pointers to the
// virtual getters: GCC 12 with UBSan miscompiles calls through those in a loop.)
const ScalarRow kScalars[] = {
    {"_opFlg", [](const DataManager* d) { return d->getOpFlg(); }},
    {"_startGameDate", [](const DataManager* d) { return d->getStartGameDate(); }},
    {"_reviewVersion", [](const DataManager* d) { return d->getReviewVersion(); }},
    {"_adVisible", [](const DataManager* d) { return d->getAdVisible(); }},
    {"_popUpVersion", [](const DataManager* d) { return d->getPopUpVersion(); }},
    {"_reviewFlg", [](const DataManager* d) { return d->getReviewFlg(); }},
    {"_snsItemTime", [](const DataManager* d) { return d->getSnsItemTime(); }},
    {"_tutorialState", [](const DataManager* d) { return d->getTutorialState(); }},
    {"_mainChara", [](const DataManager* d) { return d->getMainChara(); }},
    {"_coin", [](const DataManager* d) { return d->getCoin(); }},
    {"_lessonNum", [](const DataManager* d) { return d->getLessonNum(); }},
    {"_lessonNumTime", [](const DataManager* d) { return d->getLessonNumTime(); }},
    {"_nadeNum", [](const DataManager* d) { return d->getNadeNum(); }},
    {"_nadeNumTime", [](const DataManager* d) { return d->getNadeNumTime(); }},
    {"_toyFeverItem", [](const DataManager* d) { return d->getToyFeverItem(); }},
    {"_handFeverItem", [](const DataManager* d) { return d->getHandFeverItem(); }},
    {"_conditionKeepItem", [](const DataManager* d) { return d->getConditionKeepItem(); }},
    {"_toyFeverTime", [](const DataManager* d) { return d->getToyFeverTime(); }},
    {"_conditionKeepTime", [](const DataManager* d) { return d->getConditionKeepTime(); }},
    {"_lastLoginBonusTime", [](const DataManager* d) { return d->getLastLoginBonusTime(); }},
    {"_totalLogin", [](const DataManager* d) { return d->getTotalLogin(); }},
    {"_toyNum", [](const DataManager* d) { return d->getToyNum(); }},
    {"_actionEnd", [](const DataManager* d) { return d->getActionEnd(); }},
};

// As ScalarRow, but for the entries each boy has. The key is a format that takes the boy's number,
// and the pointer to member lets a loop read the matching field as c.*field.
struct CharaRow {
    const char* format;
    int CharaData::*field;
};
// Integer fields only. The name is a string, so the tests write and check "_charaName%d" apart
// from this table.
const CharaRow kCharaFields[] = {
    {"_charaFriendly%d", &CharaData::friendly},
    {"_charaFriendlyPer%d", &CharaData::friendlyPer},
    {"_charaCondition%d", &CharaData::condition},
    {"_charaConditionPer%d", &CharaData::conditionPer},
    {"_charaSing%d", &CharaData::sing},
    {"_charaDance%d", &CharaData::dance},
    {"_charaStady%d", &CharaData::stady},
    {"_charaLessonTotal%d", &CharaData::lessonTotal},
    {"_charaGetItemNum%d", &CharaData::getItemNum},
    {"_charaGetCostume%d", &CharaData::getCostume},
    {"_charaNowCostume%d", &CharaData::nowCostume},
};

// The format comes from a table at run time, so it must hold exactly one %d: "_charaSing%d" with 2
// gives "_charaSing2".
std::string keyFor(const char* format, int i) {
    return eng::format(format, i);
}

// Takes a long long so that a test can also store a number no int can hold, such as 99999999999 in
// ValuesOfTheWrongTypeAreReadWhereTheyCanBe.
std::string intEntry(const std::string& key, long long v) {
    return "<key>" + key + "</key><integer>" + std::to_string(v) + "</integer>\n";
}
// Pastes the element in unescaped, which is what lets a test give a key a value of the wrong type,
// such as <dict/> for a number. The caller supplies well-formed XML.
std::string rawEntry(const std::string& key, const std::string& element) {
    return "<key>" + key + "</key>" + element + "\n";
}

// Adds to the fixture a look at the whole save directory and a way to run Python, whose plistlib
// serves as a second opinion on the file format.
class SaveTest : public DataFixture {
protected:
    // Looks at the directory rather than at data.plist, so a leftover temporary file counts too.
    bool dirIsEmpty() const { return std::filesystem::is_empty(harness.writableDir()); }

    // Runs a Python script with the given arguments; yields its exit status and output.
    std::pair<int, std::string> runPython(const std::string& script, const std::string& args) {
        const std::string path = harness.writableDir() + "check.py";
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before Python opens it.
        std::ofstream(path) << script;
        // popen() passes on standard output only; 2>&1 adds standard error, where Python prints
        // the traceback of a failed assert. The shell splits args at spaces, which is how a caller
        // passes more than one argument.
        FILE* pipe = popen(("python3 " + path + " " + args + " 2>&1").c_str(), "r");
        if (!pipe)
            return {-1, "popen failed"};
        std::string output;
        char buf[512];
        // Reads until the script closes its output. Stopping earlier could leave it blocked on a
        // full pipe, or ended by a broken one, with pclose() reporting that instead of the real
        // result.
        while (fgets(buf, sizeof buf, pipe))
            output += buf;
        // pclose() waits for the script to end, so the file is removed only after Python is done
        // with it.
        const int status = pclose(pipe);
        std::filesystem::remove(path);
        // A normal exit yields Python's own code, 1 after a failed assert; a death by signal has
        // no exit code and becomes -1, so neither can pass for 0.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
};

TEST_F(SaveTest, FirstRunKeepsTheDefaultsSilently) {
    data()->load();
    // A missing file is the normal first start, so it must not log, whereas a damaged file has to
    // give exactly one warning.
    EXPECT_TRUE(harness.logLines().empty());
    EXPECT_EQ(data()->getCoin(), 196);
    EXPECT_EQ(data()->getLessonNum(), 3);
    EXPECT_EQ(data()->getNadeNum(), 5);
    EXPECT_EQ(data()->getActionEnd(), 1);
    EXPECT_EQ(data()->getOpFlg(), 0);
    EXPECT_EQ(data()->getTutorialState(), 0);
    const char* names[] = {"优马", "广人", "翔太"};
    for (int i = 0; i < 3; ++i) {
        const CharaData c = data()->getCharaData(i);
        EXPECT_EQ(c.name, names[i]);
        EXPECT_EQ(c.condition, 2);
        EXPECT_EQ(c.conditionPer, 50);
    }
}

TEST_F(SaveTest, GateKeepsTheDiskUntouchedUntilTheTutorialEndsAndABoyIsChosen) {
    struct Case {
        int tutorialState;
        int opFlg;
        bool written;
    };
    // The rows sit on both sides of each limit: state 34 fails even with flag 1, state 35 fails
    // with flag 0, and 35 with 1 is the first pair that writes. The last two rows show that larger
    // values pass as well, so the gate tests for "at least", not for equality.
    const Case cases[] = {
        {0, 0, false}, {34, 1, false}, {35, 0, false}, {35, 1, true}, {36, 1, true}, {36, 2, true},
    };
    for (const Case& c : cases) {
        data()->setTutorialState(c.tutorialState);
        data()->setOpFlg(c.opFlg);
        data()->save();
        EXPECT_EQ(saveExists(), c.written) << c.tutorialState << "/" << c.opFlg;
        if (!c.written) {
            EXPECT_TRUE(dirIsEmpty()) << "no temporary file either";
        }
        // Each row has to start without a file, or a save from an earlier row would count for this
        // one. Removing a file that does not exist is no error; remove() just returns false.
        std::filesystem::remove(savePath());
    }
}

TEST_F(SaveTest, OnlyTheSavingOperationsWrite) {
    // Without an open gate the first table could not write, and the second would pass whatever its
    // operations did.
    openSaveGate();
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"addLessonNum", [this] { data()->addLessonNum(1); }},
        {"addNadeNum", [this] { data()->addNadeNum(1); }},
        {"charaDataUpdate", [this] { data()->charaDataUpdate(data()->getCharaData()); }},
        {"charaCostumeUpdate", [this] { data()->charaCostumeUpdate(data()->getCharaData(1), 1); }},
        {"useItem", [this] { data()->useItem(Config::kItemToyFever); }},
        {"addItem", [this] { data()->addItem(Config::kItemToyFever); }},
        {"LoginBonus::addItem", [] { LoginBonus::getInstance()->addItem(); }},
    };
    for (const auto& [name, op] : writes) {
        op();
        EXPECT_TRUE(saveExists()) << name;
        // Makes the next operation create the file itself, and leaves the directory without a save
        // for the table of operations that must not write.
        std::filesystem::remove(savePath());
    }

    // All these run on the same manager one after another, and none of them may touch the coins:
    // the 999 set by the first entry is what the last check expects in the file.
    const std::pair<const char*, std::function<void()>> memoryOnly[] = {
        {"setters",
         [this] {
             data()->setCoin(999);
             data()->setMainChara(2);
             data()->setToyNum(3);
             data()->setTotalLogin(4);
         }},
        {"useLessonNum", [this] { data()->useLessonNum(); }},
        {"useNadeNum", [this] { data()->useNadeNum(); }},
        {"toyNumSet", [this] { data()->toyNumSet(4); }},
        {"addSleepToy", [this] { data()->addSleepToy(); }},
        {"setStoryDate", [this] { data()->setStoryDate(3); }},
        {"addTutorialState", [this] { data()->addTutorialState(); }},
        {"setSnsItemTime", [this] { data()->setSnsItemTime(); }},
    };
    for (const auto& [name, op] : memoryOnly) {
        op();
        EXPECT_FALSE(saveExists()) << name;
    }
    // What the setters stored reaches the file with the next save.
    data()->save();
    // The operations above are silent on disk but not lost: the file holds the whole state at the
    // time of the save, not just what the saving call changed.
    EXPECT_EQ(readSave().at("_coin").asInt(), 999);
}

// A distinct value per key; the boy number must name a boy to be kept.
int scalarValue(size_t k) {
    // Compared as std::string, since == on two char pointers compares addresses. The value follows
    // the row's place in the table: "_coin" is row 9 and gets 109, while "_mainChara" gets 2.
    return std::string(kScalars[k].key) == "_mainChara" ? 2 : static_cast<int>(100 + k);
}

TEST_F(SaveTest, EveryKeyRoundTripsIntoItsField) {
    std::string entries;
    for (size_t k = 0; k < std::size(kScalars); ++k)
        entries += intEntry(kScalars[k].key, scalarValue(k));
    // Differs from kNow on purpose: after the save below the entry must read kNow, which shows
    // that the time is taken from the clock and not copied from the loaded file.
    entries += intEntry("_endTime", kNow - 50);
    for (int i = 0; i < 3; ++i) {
        entries +=
            rawEntry(keyFor("_charaName%d", i), "<string>名字" + std::to_string(i) + "</string>");
        // Boy i gets 1000 * (i + 1) + j, so field 4 of boy 1 is 2004. The range 1000 to 3010 has
        // no value twice and none in common with the scalars or stories, so a swapped key or boy
        // shows up as a wrong number.
        for (size_t j = 0; j < std::size(kCharaFields); ++j) {
            entries += intEntry(keyFor(kCharaFields[j].format, i), 1000 * (i + 1) + j);
        }
    }
    for (int s = 0; s < 11; ++s)
        entries += intEntry(keyFor("_story%d", s), 20230100 + s);
    writeSaveDict(entries);

    data()->load();
    EXPECT_TRUE(harness.logged("data file path: " + savePath(), eng::LogLevel::Debug));
    // Reads through the getters, so this half proves the load alone; a key misnamed alike in load
    // and save would survive a mere save-and-load test, but not a file built from this table.
    for (size_t k = 0; k < std::size(kScalars); ++k) {
        EXPECT_EQ(kScalars[k].get(data()), scalarValue(k)) << kScalars[k].key;
    }
    for (int i = 0; i < 3; ++i) {
        const CharaData c = data()->getCharaData(i);
        EXPECT_EQ(c.name, "名字" + std::to_string(i));
        for (size_t j = 0; j < std::size(kCharaFields); ++j) {
            EXPECT_EQ(c.*kCharaFields[j].field, static_cast<int>(1000 * (i + 1) + j))
                << keyFor(kCharaFields[j].format, i);
        }
    }
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ(data()->getStory(s), 20230100 + s) << s;

    // The loaded opening flag (100) and tutorial state (107) open the gate.
    data()->save();
    const eng::ValueMap saved = readSave();
    // 23 scalars, "_endTime", 3 boys with a name and 11 numbers each, and 11 stories: 23 + 1 + 36
    // + 11 = 71. A new entry in the save changes this total and the one in the Python script
    // further down.
    EXPECT_EQ(saved.size(), 71u);
    for (size_t k = 0; k < std::size(kScalars); ++k) {
        // Stops the test when a key is missing, because at() in the next lines would throw.
        ASSERT_EQ(saved.count(kScalars[k].key), 1u) << kScalars[k].key;
        // The type needs its own check: the loader also takes numbers from strings, so a save that
        // wrote text would still load correctly.
        EXPECT_EQ(saved.at(kScalars[k].key).getType(), eng::Value::Type::Integer);
        EXPECT_EQ(saved.at(kScalars[k].key).asInt(), scalarValue(k));
    }
    EXPECT_EQ(saved.at("_endTime").asInt(), kNow) << "the time of the save";
    for (int i = 0; i < 3; ++i) {
        const eng::Value& name = saved.at(keyFor("_charaName%d", i));
        EXPECT_EQ(name.getType(), eng::Value::Type::String);
        EXPECT_EQ(name.asString(), "名字" + std::to_string(i));
        for (size_t j = 0; j < std::size(kCharaFields); ++j) {
            EXPECT_EQ(saved.at(keyFor(kCharaFields[j].format, i)).asInt(),
                      static_cast<int>(1000 * (i + 1) + j));
        }
    }
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ(saved.at(keyFor("_story%d", s)).asInt(), 20230100 + s);
    EXPECT_TRUE(harness.logged("data file path: " + savePath(), eng::LogLevel::Debug));
}

TEST_F(SaveTest, APartialFileChangesOnlyItsKeys) {
    data()->setCoin(500);  // a value of the running process
    data()->setReloadFlg(true);
    data()->setAudioVoiceTime(1.5f);
    // Three keys of different kinds, a scalar, a name and a number of a boy, with boys 1 and 2
    // each getting only one of their entries.
    writeSaveDict(intEntry("_lessonNum", 1) + rawEntry("_charaName1", "<string>小光</string>") +
                  intEntry("_charaSing2", 77));
    data()->load();

    EXPECT_EQ(data()->getLessonNum(), 1);
    EXPECT_EQ(data()->getCharaData(1).name, "小光");
    EXPECT_EQ(data()->getCharaData(1).conditionPer, 50);
    EXPECT_EQ(data()->getCharaData(2).sing, 77);
    EXPECT_EQ(data()->getCharaData(2).name, "翔太");
    // 500 rather than the default 196: keys absent from the file keep what is in memory, and
    // load() does not reset them first.
    EXPECT_EQ(data()->getCoin(), 500);
    EXPECT_EQ(data()->getNadeNum(), 5);
    EXPECT_EQ(data()->getActionEnd(), 1);
    EXPECT_TRUE(data()->getReloadFlg()) << "transient values are not touched";
    EXPECT_FLOAT_EQ(data()->getAudioVoiceTime(), 1.5f);
}

// An empty dictionary is a valid save with no entries, so unlike an array root or a cut file it
// must not bring a warning.
TEST_F(SaveTest, AnEmptyDictionaryChangesNothingAndLogsNothing) {
    data()->setCoin(500);
    writeSaveDict("");
    data()->load();
    EXPECT_EQ(data()->getCoin(), 500);
    EXPECT_TRUE(harness.logLines().empty());
}

TEST_F(SaveTest, MultiByteNameComesBackUnchanged) {
    openSaveGate();
    const std::string name = "小明ちゃん🎵";
    CharaData r = data()->getCharaData(0);
    r.name = name;
    data()->charaCostumeUpdate(r, 0);  // saves

    // File and memory now differ: the name on disk stays the long one while memory gets "z".
    // Otherwise the load below could do nothing and still pass.
    data()->setOpFlg(0);  // closed gate: the next store stays in memory
    r.name = "z";
    data()->charaCostumeUpdate(r, 0);
    ASSERT_EQ(data()->getCharaData(0).name, "z");

    data()->load();
    EXPECT_EQ(data()->getCharaData(0).name, name);
    // Memory held 0, so the 1 can only have come from the file.
    EXPECT_EQ(data()->getOpFlg(), 1);
}

TEST_F(SaveTest, AFailedSaveReportsAndKeepsTheLastGoodFile) {
    openSaveGate();
    data()->setCoin(300);
    data()->save();
    data()->setCoin(400);
    // Drops the lines of the successful first save, since the path line it logged would fail the
    // check that the second one logs none.
    harness.clearLog();
    {
        // The limit lasts until the end of this block, so the later save in this test can succeed
        // again. 100 bytes are far too few for 71 entries, so the write breaks off in the middle.
        testkit::FileSizeLimit full(100);  // the disk fills up during the next write
        data()->save();
    }

    EXPECT_TRUE(checkFailed("save failed...", "save"));
    EXPECT_FALSE(harness.logged("data file path", eng::LogLevel::Debug));
    EXPECT_EQ(data()->getCoin(), 400) << "the state in memory stays";
    // All 71 entries are there with the old 300 coins: the failed write neither cut the old file
    // short nor mixed new values into it.
    const eng::ValueMap saved = readSave();
    EXPECT_EQ(saved.size(), 71u);
    EXPECT_EQ(saved.at("_coin").asInt(), 300);

    // One failure must not block later saves, and the 400 coins kept in memory reach the disk now.
    data()->save();
    EXPECT_EQ(readSave().at("_coin").asInt(), 400);
}

TEST_F(SaveTest, EachSaveWritesItsOwnEndTimeAndLeavesTheField) {
    openSaveGate();
    data()->save();
    data()->load();  // endTime := kNow

    eng::Clock::set(kNow + 10);
    data()->save();
    // The entry follows the clock of each save, although the field still holds the time set by the
    // load.
    EXPECT_EQ(readSave().at("_endTime").asInt(), kNow + 10);
    eng::Clock::set(kNow + 20);
    data()->save();
    EXPECT_EQ(readSave().at("_endTime").asInt(), kNow + 20);

    // Toys count from the last load, not from the last save.
    data()->addSleepToy();
    EXPECT_EQ(data()->getToyNum(), 4);
}

TEST_F(SaveTest, DamagedFilesLeaveTheStateAsItWas) {
    // Values that differ from those in memory: if load() applied what it could parse before
    // hitting the damage, 321 coins or the new name would show.
    writeSaveDict(intEntry("_coin", 321) + rawEntry("_charaName0", "<string>好名字</string>"));
    std::string good;
    {
        // Reads back the complete file, so that the truncated case below is cut from a real
        // document and not from the bare entries.
        std::ifstream in(savePath(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each case fails in its own way: no XML at all, XML that stops halfway, a sound plist whose
    // root is not a dictionary, and raw bytes. The last one passes its length, since the leading
    // NUL would otherwise end the string at once.
    const std::pair<const char*, std::string> cases[] = {
        {"not a property list", "this is not a property list at all"},
        {"truncated", good.substr(0, good.size() / 2 + 10)},
        {"array root",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer>"
         "</array></plist>"},
        {"binary junk", std::string("\x00\xff\xfe<dict>", 8)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Set anew for each case, so that coins changed by one case cannot affect the next.
        data()->setCoin(500);
        harness.clearLog();
        writeSave(text);
        data()->load();
        EXPECT_EQ(data()->getCoin(), 500);
        EXPECT_EQ(data()->getCharaData(0).name, "优马");
        EXPECT_EQ(data()->getLessonNum(), 3);
        EXPECT_TRUE(harness.logged("data.plist holds no save", eng::LogLevel::Warn));
        EXPECT_EQ(harness.countLogged(eng::LogLevel::Warn), 1u) << "one line for one problem";
        EXPECT_FALSE(harness.logged("data file path", eng::LogLevel::Debug));
        EXPECT_FALSE(data()->hasUnreadSave()) << "a damaged file is no save waiting to be read";
    }
}

TEST_F(SaveTest, AFileThatFailedToLoadIsKeptAsideOnceBeforeTheNextSave) {
    openSaveGate();
    data()->setCoin(4321);
    data()->save();
    std::string full;
    {
        std::ifstream in(savePath(), std::ios::binary);
        full.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Only the tail is gone, so nearly all entries are still readable, yet the load below must
    // leave the coins at 10 and not take 4321 from it.
    const std::string truncated = full.substr(0, full.size() - 20);  // a full disk
    writeSave(truncated);
    data()->setCoin(10);
    data()->load();
    EXPECT_EQ(data()->getCoin(), 10);

    harness.clearLog();
    // The load came first: it is what marks the file as unreadable, and this save acts on that by
    // keeping the old bytes before it writes the 10 coins.
    data()->save();
    const std::string aside = savePath() + ".broken";
    // Stops here if there is no copy, as the comparison below would only read an empty string.
    ASSERT_TRUE(std::filesystem::exists(aside));
    {
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), truncated);
    }
    EXPECT_TRUE(harness.logged("kept aside as " + aside, eng::LogLevel::Warn));
    EXPECT_EQ(readSave().at("_coin").asInt(), 10);

    // Once only: later saves replace the file they wrote, and the copy stays as it was.
    data()->setCoin(11);
    // This save replaces a good file. Were that one set aside too, it would overwrite the copy of
    // the player's damaged save.
    data()->save();
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), truncated);
    EXPECT_EQ(readSave().at("_coin").asInt(), 11);
    EXPECT_EQ(harness.countLogged("kept aside"), 1u);

    // A file that loads is replaced as usual.
    std::filesystem::remove(aside);
    data()->load();
    data()->save();
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST_F(SaveTest, ADamagedFileIsCopiedAsideBeforeTheNewFileReplacesIt) {
    // Breaks off inside the number, so it cannot load, and is only 38 bytes long, which lets its
    // copy fit under the limit of 200 used below.
    const std::string damaged = "<plist><dict><key>_coin</key><integer>";
    writeSave(damaged);
    data()->load();
    openSaveGate();
    data()->setCoin(10);
    const std::string aside = savePath() + ".broken";
    // Yields an empty string if the file cannot be opened, so a missing file fails the comparisons
    // instead of ending the test.
    auto contents = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    {
        testkit::FileSizeLimit full(200);  // room for the copy, not for the new file
        data()->save();
    }
    EXPECT_TRUE(data()->lastSaveFailed());
    // Had the damaged file been renamed instead of copied, a failed save would leave nothing at
    // the save's own path.
    EXPECT_EQ(contents(savePath()), damaged) << "data.plist stays until the new file replaces it";
    EXPECT_EQ(contents(aside), damaged);
    EXPECT_FALSE(harness.logged("kept aside as")) << "said once the new file is in place";

    // The retry has to finish the job: new file in place, copy still holding the damaged bytes,
    // and the message logged once over both attempts.
    data()->save();
    EXPECT_FALSE(data()->lastSaveFailed());
    EXPECT_EQ(readSave().at("_coin").asInt(), 10);
    EXPECT_EQ(contents(aside), damaged);
    EXPECT_EQ(harness.countLogged("kept aside as " + aside), 1u);
}

// Something in the file's place that no read can take is reported, not taken for no save, and
// the next save moves it aside whole, so that saving works again.
TEST_F(SaveTest, SomethingThatIsNoFileIsReportedAndMovedAside) {
    namespace fs = std::filesystem;
    const std::string aside = savePath() + ".broken";
    // Each entry puts something other than a regular file at the save path. The FIFO is the
    // delicate one: a plain open for reading waits until a writer appears, so a load that tried it
    // would hang here.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a directory",
         [this] {
             fs::create_directory(savePath());
             std::ofstream(savePath() + "/inside") << "kept";
         }},
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(savePath().c_str(), 0644), 0); }},
        {"a symbolic link to nothing",
         [this] { fs::create_symlink(harness.writableDir() + "gone.plist", savePath()); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears what the last case moved aside. remove_all() is needed because that may be a
        // directory with a file in it, which remove() refuses.
        fs::remove_all(aside);
        make();
        // symlink_status() looks at the link itself; status() would follow it and report the
        // dangling one as not found.
        const fs::file_type kind = fs::symlink_status(savePath()).type();
        // Starts each case with a new manager, so nothing remembered about the previous case's
        // file can decide how this one is handled.
        DataManager::destroyInstance();
        harness.clearLog();
        data()->setCoin(500);
        data()->load();
        EXPECT_EQ(data()->getCoin(), 500);
        EXPECT_TRUE(harness.logged("data.plist holds no save", eng::LogLevel::Warn));
        EXPECT_EQ(harness.countLogged(eng::LogLevel::Warn), 1u);
        EXPECT_FALSE(data()->hasUnreadSave());

        // Needed in every round, because the flags that open the gate went with the old manager.
        openSaveGate();
        data()->save();
        EXPECT_FALSE(data()->lastSaveFailed());
        EXPECT_EQ(readSave().at("_coin").asInt(), 500);
        EXPECT_EQ(fs::symlink_status(aside).type(), kind) << "moved aside as it was";
        EXPECT_TRUE(harness.logged("kept aside as " + aside, eng::LogLevel::Warn));
        // Frees the path for the next case, as neither mkfifo() nor create_symlink() replaces an
        // existing file.
        fs::remove(savePath());
    }
    // The aside path is cleared only at the start of a round, so the link from the last case is
    // still there. Its target text is unchanged, so the link itself was moved and not what it
    // points to.
    EXPECT_EQ(fs::read_symlink(aside), harness.writableDir() + "gone.plist");
}

TEST_F(SaveTest, ValuesOfTheWrongTypeAreReadWhereTheyCanBe) {
    // Coins as "abc" stay at the default 196, while "4" counts as 4 and 1.7 becomes 1. One bad
    // entry costs only itself: the sound "_totalLogin" in the same file still loads.
    writeSaveDict(rawEntry("_coin", "<string>abc</string>") +        // no integer: kept
                  rawEntry("_lessonNum", "<dict/>") +                // kept
                  rawEntry("_nadeNum", "<string>4</string>") +       // read
                  rawEntry("_mainChara", "<real>1.7</real>") +       // read, truncated
                  rawEntry("_toyNum", "<true/>") +                   // read as 1
                  intEntry("_charaSing0", 99999999999LL) +           // beyond 32 bits: kept
                  rawEntry("_charaName0", "<array/>") +              // no text: kept
                  rawEntry("_charaName1", "<integer>7</integer>") +  // read as text
                  intEntry("_totalLogin", 6));
    data()->load();
    EXPECT_EQ(data()->getCoin(), 196);
    EXPECT_EQ(data()->getLessonNum(), 3);
    EXPECT_EQ(data()->getNadeNum(), 4);
    EXPECT_EQ(data()->getMainChara(), 1);
    EXPECT_EQ(data()->getToyNum(), 1);
    EXPECT_EQ(data()->getCharaData(0).sing, 0);
    EXPECT_EQ(data()->getCharaData(0).name, "优马");
    EXPECT_EQ(data()->getCharaData(1).name, "7");
    EXPECT_EQ(data()->getTotalLogin(), 6);
    // A warning names its key in quotes, and is due only where a value was dropped; an entry that
    // could be converted, like "_nadeNum", stays silent.
    for (const char* key : {"_coin", "_lessonNum", "_charaSing0", "_charaName0"}) {
        EXPECT_TRUE(harness.logged(std::string("\"") + key + "\"", eng::LogLevel::Warn)) << key;
    }
    EXPECT_FALSE(harness.logged("\"_nadeNum\"", eng::LogLevel::Warn));
}

TEST_F(SaveTest, CorruptNumbersNeitherOverflowNorReadOutsideTables) {
    // INT_MIN and INT_MAX are valid integers, so the type check lets them through and the
    // arithmetic behind each method has to cope with them.
    std::string entries = intEntry("_mainChara", 7) + intEntry("_lessonNum", INT_MIN) +
                          intEntry("_lessonNumTime", INT_MIN) + intEntry("_nadeNum", INT_MAX) +
                          intEntry("_nadeNumTime", INT_MAX) + intEntry("_snsItemTime", INT_MAX) +
                          intEntry("_endTime", INT_MIN) + intEntry("_toyNum", INT_MAX) +
                          intEntry("_totalLogin", INT_MAX) + intEntry("_charaCondition2", 99) +
                          intEntry("_charaSing2", INT_MIN) + intEntry("_charaFriendly2", INT_MAX) +
                          intEntry("_charaFriendlyPer2", INT_MAX) +
                          intEntry("_charaConditionPer2", INT_MIN);
    // INT_MAX for all three boys, so that adding even two of these counts as int would overflow.
    for (int i = 0; i < 3; ++i)
        entries += intEntry(keyFor("_charaGetItemNum%d", i), INT_MAX);
    writeSaveDict(entries);
    data()->load();
    EXPECT_EQ(data()->getMainChara(), 0) << "a stored boy outside 0..2 loads as boy 0";
    EXPECT_TRUE(harness.logged("\"_mainChara\" holds 7", eng::LogLevel::Warn));

    // A boy number set outside 0..2 in memory still indexes the nearest boy.
    data()->setMainChara(7);
    EXPECT_EQ(data()->getCharaData().name, "翔太") << "a boy outside 0..2 reads as the nearest";
    EXPECT_EQ(data()->getCharaData(-4).name, "优马");
    EXPECT_EQ(data()->coinPrice(), INT_MAX);
    EXPECT_FALSE(data()->isSnsItem());
    EXPECT_EQ(data()->getLessonPt(Config::kTagSing).sing, 16);  // mood 4 (1.2), level 0 (1.0)
    EXPECT_EQ(data()->getActionChara(1, Config::kTagSing), "img/sing03_1.png");
    EXPECT_FALSE(data()->nextCharaOK());
    EXPECT_EQ(data()->restLessonTime(), "00:00");
    EXPECT_FALSE(data()->restNadeTime().empty());
    data()->addLessonNum(1);
    data()->addNadeNum(1);
    // The loaded INT_MAX is not raised by one, which would overflow, but ends at 5.
    EXPECT_EQ(data()->getNadeNum(), 5);
    // The stored end time is INT_MIN, so the time passed since then does not fit in an int; the
    // toys still stop at 15.
    data()->addSleepToy();
    EXPECT_EQ(data()->getToyNum(), 15);
    data()->charaDataUpdate(data()->getCharaData());
    // With 7 as the main boy, the read falls back to boy 2 but the update changes nobody, so boy 2
    // keeps his 99. After setMainChara(2) the same call does change him.
    EXPECT_EQ(data()->getCharaData().condition, 99) << "no write to boy 7";
    data()->setMainChara(2);
    data()->charaDataUpdate(data()->getCharaData());
    EXPECT_EQ(data()->getCharaData().condition, 1) << "99 levels less a huge negative carry";
    EXPECT_EQ(data()->getCharaData(2).friendly, INT_MAX);
    EXPECT_EQ(LoginBonus::getInstance()->addItem(), Config::kItemToyFever);
    // The login total was loaded as INT_MAX and must stay there, not wrap to a negative number
    // when the bonus is given.
    EXPECT_EQ(data()->getTotalLogin(), INT_MAX);
}

TEST_F(SaveTest, AFileWrittenByPythonLoads) {
    // The file comes from a writer that shares no code with the game, so a mistake made alike in
    // the game's own writer and reader cannot hide. It holds seven keys only; the rest keep their
    // defaults, such as the 3 lessons.
    const auto [status, output] = runPython(
        "import plistlib, sys\n"
        "d = {'_coin': 1234, '_tutorialState': 36, '_opFlg': 1, '_story3': 20240101,\n"
        "     '_charaName1': '小明', '_charaSing1': 250, '_endTime': 1700000000}\n"
        "with open(sys.argv[1], 'wb') as f:\n"
        "    plistlib.dump(d, f, fmt=plistlib.FMT_XML)\n",
        savePath());
    // Checked before the load: if Python is missing or fails, the test ends here and shows its
    // output instead of a row of wrong values.
    ASSERT_EQ(status, 0) << output;
    data()->load();
    EXPECT_EQ(data()->getCoin(), 1234);
    EXPECT_EQ(data()->getTutorialState(), 36);
    EXPECT_EQ(data()->getOpFlg(), 1);
    EXPECT_EQ(data()->getStory(3), 20240101);
    EXPECT_EQ(data()->getCharaData(1).name, "小明");
    EXPECT_EQ(data()->getCharaData(1).sing, 250);
    EXPECT_EQ(data()->getLessonNum(), 3);
}

TEST_F(SaveTest, TheGamesFileReadsInPython) {
    openSaveGate();
    CharaData r = data()->getCharaData(2);
    // The emoji takes four bytes in UTF-8, and plistlib must read it back as one character after
    // the name.
    r.name = "翔太🎵";
    data()->charaCostumeUpdate(r, 2);
    // The script counts with type(v) is int because isinstance() would let booleans pass as
    // integers. 68 numbers and 3 names make the 71 entries; the second argument is the time
    // "_endTime" has to hold.
    const auto [status, output] = runPython(
        "import plistlib, sys\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    d = plistlib.load(f, fmt=plistlib.FMT_XML)\n"
        "assert isinstance(d, dict), type(d)\n"
        "assert len(d) == 71, len(d)\n"
        "texts = sorted(k for k, v in d.items() if isinstance(v, str))\n"
        "assert texts == ['_charaName0', '_charaName1', '_charaName2'], texts\n"
        "ints = [k for k, v in d.items() if type(v) is int]\n"
        "assert len(ints) == 68, sorted(set(d) - set(ints) - set(texts))\n"
        "assert d['_charaName0'] == '优马', d['_charaName0']\n"
        "assert d['_charaName2'] == '翔太🎵', d['_charaName2']\n"
        "assert d['_coin'] == 196 and d['_tutorialState'] == 35, d\n"
        "assert d['_endTime'] == int(sys.argv[2]), d['_endTime']\n",
        savePath() + " " + std::to_string(kNow));
    EXPECT_EQ(status, 0) << output;
}

}  // namespace
