// Reading scenario files into page records: absent keys, the branch carry-over, choices, and
// elements that are not pages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Config.h"
#include "Harness.h"

namespace {

using Config::ScenarioData;

// Writes small property lists into the harness's writable directory, reads them back through
// Config::readScenarioPages and compares the resulting ScenarioData records. Page strings pass
// through writePages, which wraps them in an array, and writePlist, which adds the XML header and
// saves the file; the returned path is then read together with a default boy. The expectations
// cover three sources of a field: the page's own key, the fallback for a missing or unusable key,
// and the branch number taken over from the page before. The last test reads a scenario of the
// demo pack instead of a written file.
class ScenarioPagesTest : public ::testing::Test {
protected:
    // Writes a property-list file whose root is `root` (XML) and returns its full path.
    std::string writePlist(const std::string& name, const std::string& root) const {
        // The name is appended without a separator, so writableDir() has to end in one.
        std::string path = harness.writableDir() + name;
        std::ofstream out(path, std::ios::binary);
        // `root` goes in unescaped and unchecked. Callers must escape XML characters themselves,
        // and the malformed case further down relies on broken markup getting through.
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n"
            << root << "\n</plist>\n";
        // The stream is a local, so its destructor flushes and closes the file before the caller
        // can use the path.
        return path;
    }
    // A scenario file of the given page elements.
    std::string writePages(const std::string& name, const std::vector<std::string>& pages) const {
        // The elements are joined as they are and need not be dictionaries; the mixed-file test
        // passes strings, numbers and arrays.
        std::string root = "<array>\n";
        for (const std::string& page : pages)
            root += page + "\n";
        return writePlist(name, root + "</array>");
    }

    // Reduces the pages to their `no` values in page order, so a whole carry-over sequence can be
    // compared in one expectation.
    static std::vector<int> branches(const std::vector<ScenarioData>& pages) {
        std::vector<int> out;
        for (const ScenarioData& p : pages)
            out.push_back(p.no);
        return out;
    }

    testkit::Harness harness;
};

// Checks the fields whose absent value is the same everywhere. The integers are left to the
// callers, because charaNumber depends on the default boy and `no` on the page before.
void expectAbsentTexts(const ScenarioData& page) {
    EXPECT_EQ(page.bgm, "");
    EXPECT_EQ(page.bg, "");
    EXPECT_EQ(page.name, "");
    EXPECT_EQ(page.chara, "");
    EXPECT_EQ(page.words, "");
    EXPECT_EQ(page.voice, "");
    EXPECT_TRUE(page.select.empty());
}

TEST(ScenarioDataTest, DefaultPageHasDefinedIntegers) {
    // Declared without braces, so the integers hold defined values only if ScenarioData
    // initialises them itself. Reading them would otherwise be undefined.
    ScenarioData page;
    expectAbsentTexts(page);
    EXPECT_EQ(page.charaNumber, 0);
    EXPECT_EQ(page.charaCos, -1);
    EXPECT_EQ(page.no, 0);
}

TEST_F(ScenarioPagesTest, PageWithoutKeysGetsEveryAbsentValue) {
    struct Case {
        int defaultChara;
        int charaNumber;  // the default boy plus 1
    };
    // The default boy counts from 0 and the stored number from 1, which leaves 0 for "no boy": -1
    // gives 0, boy 0 gives 1, boy 2 gives 3.
    const Case cases[] = {{-1, 0}, {0, 1}, {2, 3}};
    std::string path = writePages("empty.plist", {"<dict/>"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultChara);
        std::vector<ScenarioData> pages = Config::readScenarioPages(path, c.defaultChara);
        // Fatal, because the next lines index pages[0]; an empty result would otherwise be read
        // out of bounds.
        ASSERT_EQ(pages.size(), 1u);
        expectAbsentTexts(pages[0]);
        EXPECT_EQ(pages[0].charaNumber, c.charaNumber);
        EXPECT_EQ(pages[0].charaCos, -1);
        EXPECT_EQ(pages[0].no, 0);
    }
}

TEST_F(ScenarioPagesTest, EveryKeyIsReadAndAGivenBoyBeatsTheDefault) {
    // The first page fills every field with a value that differs from its fallback. Its
    // charaNumber of 2 cannot be mistaken for the default, since boy 0 would give 1.
    std::string path =
        writePages("full.plist", {"<dict><key>bgm</key><string>bgm/01story.mp3</string>"
                                  "<key>bg</key><string>scene_room01</string>"
                                  "<key>name</key><string>%s</string>"
                                  "<key>charaNumber</key><integer>2</integer>"
                                  "<key>chara</key><string>face3</string>"
                                  "<key>charaCos</key><integer>1</integer>"
                                  "<key>words</key><string>{name}，俺来了！</string>"
                                  "<key>voice</key><string>boy1_00.mp3</string>"
                                  "<key>select</key><array>"
                                  "<dict><key>text</key><string>去公园</string></dict>"
                                  "<dict><key>text</key><string>回家</string></dict></array>"
                                  "<key>no</key><integer>3</integer></dict>",
                                  // An explicit 0 is a plain picture even with a default boy.
                                  "<dict><key>charaNumber</key><integer>0</integer>"
                                  "<key>chara</key><string>friendly_max</string></dict>"});
    std::vector<ScenarioData> pages = Config::readScenarioPages(path, 0);
    ASSERT_EQ(pages.size(), 2u);
    const ScenarioData& p = pages[0];
    EXPECT_EQ(p.bgm, "bgm/01story.mp3");
    EXPECT_EQ(p.bg, "scene_room01");
    // Placeholders come through verbatim, here and in `words` below: reading a page does no name
    // substitution.
    EXPECT_EQ(p.name, "%s");
    EXPECT_EQ(p.charaNumber, 2);
    EXPECT_EQ(p.chara, "face3");
    EXPECT_EQ(p.charaCos, 1);
    EXPECT_EQ(p.words, "{name}，俺来了！");
    EXPECT_EQ(p.voice, "boy1_00.mp3");
    ASSERT_EQ(p.select.size(), 2u);
    EXPECT_EQ(p.select[0].asValueMap().at("text").asString(), "去公园");
    EXPECT_EQ(p.select[1].asValueMap().at("text").asString(), "回家");
    EXPECT_EQ(p.no, 3);

    // Default boy 0 would give 1 here, so the 0 shows that a key holding zero is told apart from a
    // missing key.
    EXPECT_EQ(pages[1].charaNumber, 0);
    EXPECT_EQ(pages[1].chara, "friendly_max");
    EXPECT_EQ(pages[1].no, 3);  // carried
    // The choices of the page before are not carried over, unlike its branch number.
    EXPECT_TRUE(pages[1].select.empty());
}

TEST_F(ScenarioPagesTest, PageWithoutNoKeepsTheBranchOfThePageBefore) {
    std::string path =
        writePages("branches.plist", {
                                         "<dict/>",
                                         "<dict><key>no</key><integer>1</integer></dict>",
                                         "<dict/>",
                                         "<dict><key>no</key><integer>2</integer></dict>",
                                         "<dict/>",
                                         "<dict/>",
                                         "<dict><key>no</key><integer>1</integer></dict>",
                                     });
    // The first page has nothing before it and gets 0. Each given number then holds until the next
    // one: 1 covers two pages and 2 covers three. The closing 1 shows that a later, lower number
    // replaces the carried one, so it is not a running maximum.
    EXPECT_EQ(branches(Config::readScenarioPages(path, -1)),
              (std::vector<int>{0, 1, 1, 2, 2, 2, 1}));
}

TEST_F(ScenarioPagesTest, TwoFilesAppendInOrderEachWithItsOwnDefaultAndBranches) {
    std::string first =
        writePages("first.plist", {"<dict><key>words</key><string>一</string></dict>",
                                   "<dict><key>words</key><string>二</string>"
                                   "<key>no</key><integer>2</integer></dict>"});
    std::string second =
        writePages("second.plist", {"<dict><key>words</key><string>三</string></dict>"});
    // The queue of the scenario player: pages already queued stay in front.
    std::vector<ScenarioData> queue = Config::readScenarioPages(first, -1);
    // The second file is read with default boy 1, so its page gets charaNumber 2, while the first
    // file's pages, read with -1, keep 0.
    std::vector<ScenarioData> more = Config::readScenarioPages(second, 1);
    queue.insert(queue.end(), more.begin(), more.end());

    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].words, "一");
    EXPECT_EQ(queue[1].words, "二");
    EXPECT_EQ(queue[2].words, "三");
    EXPECT_EQ(queue[0].charaNumber, 0);
    EXPECT_EQ(queue[1].charaNumber, 0);
    EXPECT_EQ(queue[2].charaNumber, 2);
    // The branch carries within a file, never from the file read before.
    EXPECT_EQ(branches(queue), (std::vector<int>{0, 2, 0}));
}

TEST_F(ScenarioPagesTest, ElementThatIsNotADictionaryReadsAsAnEmptyPage) {
    // The array element holds a dictionary with a `bg` of its own. It must not be unpacked into a
    // page, which the absent-text check on index 3 would catch.
    std::string path = writePages(
        "mixed.plist", {
                           "<dict><key>no</key><integer>4</integer>"
                           "<key>bg</key><string>black</string></dict>",
                           "<string>not a page</string>",
                           "<integer>7</integer>",
                           "<array><dict><key>bg</key><string>white</string></dict></array>",
                           "<dict><key>bg</key><string>white</string></dict>",
                       });
    std::vector<ScenarioData> pages = Config::readScenarioPages(path, 2);
    // Elements that are not dictionaries keep their place in the result, so five elements give
    // five pages and the indices match the file.
    ASSERT_EQ(pages.size(), 5u);
    for (size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        expectAbsentTexts(pages[i]);
        // Default boy 2 plus 1, the same fallback an empty dictionary gets.
        EXPECT_EQ(pages[i].charaNumber, 3);
        EXPECT_EQ(pages[i].charaCos, -1);
        EXPECT_EQ(pages[i].no, 4);  // a page without "no" carries the branch
    }
    // Reading goes on after the odd elements; the dictionary behind them is still filled from its
    // keys.
    EXPECT_EQ(pages[4].bg, "white");
    // A debug line at most: nothing the player or a log reader needs to act on.
    EXPECT_EQ(harness.countLogged("is not a dictionary", eng::LogLevel::Debug), 3u);
    EXPECT_TRUE(harness.logged("mixed.plist: page 2 is not a dictionary"));
    EXPECT_EQ(harness.countLogged(eng::LogLevel::Warn), 0u);
    EXPECT_EQ(harness.countLogged(eng::LogLevel::Error), 0u);
}

TEST_F(ScenarioPagesTest, FileWithoutAnArrayOfPagesGivesNoPages) {
    struct Case {
        const char* name;
        std::string path;
    };
    // The writePlist calls run while this array is built, so those files exist before the loop
    // starts. "missing" names a path that this test does not write.
    const Case cases[] = {
        {"missing", harness.writableDir() + "absent.plist"},
        {"root is a dictionary",
         writePlist("dict.plist", "<dict><key>bg</key><string>x</string></dict>")},
        {"empty array", writePlist("none.plist", "<array/>")},
        {"malformed", writePlist("broken.plist", "<array><dict><key>bg</key>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four causes give the same empty result, so a caller cannot tell a missing file from
        // an empty list by the return value.
        EXPECT_TRUE(Config::readScenarioPages(c.path, 0).empty());
    }
}

TEST_F(ScenarioPagesTest, ValuesOfAnotherTypeAreConverted) {
    // A number becomes text for `bg`, while numeric text and a real become integers. With default
    // boy -1 the fallback for charaNumber would be 0, so the 2 must come from the string.
    std::string path = writePages("types.plist", {"<dict><key>bg</key><integer>5</integer>"
                                                  "<key>charaNumber</key><string>2</string>"
                                                  "<key>charaCos</key><real>1.0</real>"
                                                  "<key>select</key><string>one</string>"
                                                  "<key>no</key><string>x</string></dict>"});
    std::vector<ScenarioData> pages = Config::readScenarioPages(path, -1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].bg, "5");
    EXPECT_EQ(pages[0].charaNumber, 2);
    EXPECT_EQ(pages[0].charaCos, 1);
    EXPECT_TRUE(pages[0].select.empty());  // not a list
    EXPECT_EQ(pages[0].no, 0);             // not a number
}

// The rule and the warning of the save data: a value without an integer reading is not read.
TEST_F(ScenarioPagesTest, ValuesWithoutAnIntegerReadingKeepTheirDefaults) {
    // 99999999999 is a well-formed number but lies beyond the 32-bit maximum of 2147483647, so it
    // counts as having no integer reading, just like the text and the array.
    const std::string path =
        writePages("odd.plist", {"<dict><key>no</key><integer>2</integer></dict>",
                                 "<dict><key>no</key><string>x</string>"
                                 "<key>charaNumber</key><integer>99999999999</integer>"
                                 "<key>charaCos</key><array/></dict>"});
    const std::vector<ScenarioData> pages = Config::readScenarioPages(path, 1);
    ASSERT_EQ(pages.size(), 2u);
    // The two 2s have different origins: `no` keeps the 2 carried from the first page, while
    // charaNumber falls back to default boy 1 plus 1.
    EXPECT_EQ(pages[1].no, 2) << "the branch of the page before";
    EXPECT_EQ(pages[1].charaNumber, 2) << "the default boy";
    EXPECT_EQ(pages[1].charaCos, -1);
    // The warning names the file, the key and the value that stays in force, so its number has to
    // match the field checked above.
    EXPECT_TRUE(harness.logged(path + ": \"no\" holds no integer; keeping 2", eng::LogLevel::Warn));
    EXPECT_TRUE(harness.logged("\"charaNumber\" holds no integer; keeping 2"));
    EXPECT_TRUE(harness.logged("\"charaCos\" holds no integer; keeping -1"));
}

TEST_F(ScenarioPagesTest, PagesOfThePackReadWithTheirChoicesAndBranches) {
    // An outing dialogue of the demo pack: a question page, then pages of each branch.
    std::vector<ScenarioData> pages = Config::readScenarioPages("scenario/0/scenario00.plist", 0);
    ASSERT_FALSE(pages.empty());
    size_t question = 0;
    // The bound is tested before the index. If no page has choices, the loop ends at pages.size()
    // and the assertion below stops the test before pages[question] is read.
    while (question < pages.size() && pages[question].select.empty())
        ++question;
    ASSERT_LT(question, pages.size()) << "no question page";
    for (const eng::Value& choice : pages[question].select)
        EXPECT_FALSE(choice.asValueMap().at("text").asString().empty());
    bool branched = false;
    // One later page with a `no` of 1 or more is enough. The question page itself is left out by
    // starting behind it.
    for (size_t i = question + 1; i < pages.size(); ++i)
        branched = branched || pages[i].no >= 1;
    EXPECT_TRUE(branched);
}

}  // namespace
