// Property lists: our writer and reader against each other and against Python's plistlib.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

using eng::FileUtils;
using eng::LogLevel;
using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

// Checks property lists in three ways: written and read back by the engine, exchanged in both
// directions with Python's plistlib, and read from hand-made text that is damaged or unusual. Most
// tests put a file into a temporary directory of their own, read it through the shared FileUtils
// and then look at the value, the error text and the captured log. The error text matters because
// a failed read and an empty list both come back as an empty container. The Python checks need
// python3 on the path.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body goes in as it is, without escaping, so that cases can pass markup, entities and broken
// structure.
std::string plistOf(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>\n";
}

// Everything a save file or a scenario file can hold.
ValueMap richDictionary() {
    // Must stay equal, entry by entry, to the Python literal below. The values sit at the edges:
    // an integer too wide for 32 bits, the lowest 64-bit one, a fraction with no exact binary
    // form, blanks at both ends of a string, markup characters, keys outside ASCII, and empty
    // containers.
    return ValueMap{
        {"name", Value("优马")},
        {"form", Value("哥哥")},
        {"coins", Value(-196)},
        {"big", Value(int64_t{1} << 40)},
        {"min64", Value(INT64_MIN)},
        {"rate", Value(0.3)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"empty", Value("")},
        {"spaces", Value("  a  b  ")},
        {"markup", Value("<a href=\"x\">&amp;</a> 'q'")},
        {"multi", Value("line1\nline2")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(3.5)}),
                                   Value(ValueMap{{"deep", Value(ValueMap{{"k", Value(-1)}})}})})},
        {"nested", Value(ValueMap{{"中文键", Value("值")}})},
        {"none", Value(ValueVector{})},
        {"nothing", Value(ValueMap{})},
    };
}

// The same dictionary as a Python literal.
const char* kRichDictionaryPython =
    "{'name': '优马', 'form': '哥哥', 'coins': -196, 'big': 1099511627776,"
    " 'min64': -9223372036854775808, 'rate': 0.3, 'on': True, 'off': False, 'empty': '',"
    " 'spaces': '  a  b  ', 'markup': '<a href=\"x\">&amp;</a> \\'q\\'', 'multi': 'line1\\nline2',"
    " 'list': [1, 'two', [3.5], {'deep': {'k': -1}}], 'nested': {'中文键': '值'},"
    " 'none': [], 'nothing': {}}";

struct Python {
    // The exit code of the script, or -1 when it could not be started or did not end by exiting.
    int status;
    std::string output;
};

Python runPython(const testkit::TempDir& dir, const std::string& code) {
    // The code goes through a file and not the command line, so its quotes and line breaks need no
    // shell escaping.
    dir.write("check.py", code);
    // Error output joins the normal output, so a Python traceback shows up in the message of the
    // failed check.
    std::string command = "python3 " + (dir / "check.py") + " 2>&1";
    Python result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buf[4096];
    size_t n;
    // Reads to the end before pclose: closing the pipe on a script that is still printing could
    // make it fail and spoil the exit code.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        result.output.append(buf, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// googletest builds a new fixture for each test, so each starts with a fresh directory and an
// empty error, while the FileUtils instance is shared by them all.
class Plist : public ::testing::Test {
protected:
    FileUtils& files = FileUtils::getInstance();
    testkit::TempDir dir;
    std::string error;
};

TEST_F(Plist, RoundTripKeepsEveryKindOfValue) {
    ASSERT_TRUE(files.writeValueMapToFile(richDictionary(), dir / "data.plist", &error)) << error;
    EXPECT_EQ(error, "");
    ValueMap back = files.getValueMapFromFile(dir / "data.plist", &error);
    EXPECT_EQ(error, "");
    // Wrapped in Value so that one comparison covers the whole tree.
    EXPECT_EQ(Value(back), Value(richDictionary()));
}

TEST_F(Plist, WrittenFileHasTheStandardHeaderAndSortedKeys) {
    // Keys sort by their bytes: the underscore is 0x5F, "a" is 0x61, and the UTF-8 form of the
    // last key starts above 0x7F.
    ValueMap dict{{"b", Value(1)}, {"a", Value(2)}, {"_z", Value(3)}, {"优", Value(4)}};
    ASSERT_TRUE(files.writeValueMapToFile(dict, dir / "data.plist"));
    std::string text = dir.read("data.plist");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind(kHeader, 0), 0u) << text;
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    size_t z = text.find("<key>_z</key>");
    size_t a = text.find("<key>a</key>");
    size_t b = text.find("<key>b</key>");
    size_t you = text.find("<key>优</key>");
    // Checking this one key is enough: a missing key has position npos, the largest value there
    // is, so if one of the other three were absent the chain below would fail.
    ASSERT_NE(you, std::string::npos);
    EXPECT_TRUE(z < a && a < b && b < you) << text;
}

// The script compares the dictionaries itself; on a mismatch it prints what it read and exits with
// 1, and that print becomes the failure message.
TEST_F(Plist, PythonPlistlibReadsOurFile) {
    ASSERT_TRUE(files.writeValueMapToFile(richDictionary(), dir / "ours.plist"));
    Python py = runPython(dir,
                          "import plistlib, sys\n"
                          "with open('" +
                              (dir / "ours.plist") +
                              "', 'rb') as f:\n"
                              "    d = plistlib.load(f)\n"
                              "expected = " +
                              kRichDictionaryPython +
                              "\n"
                              "if d != expected:\n"
                              "    print(repr(d))\n"
                              "    sys.exit(1)\n");
    EXPECT_EQ(py.status, 0) << py.output;
}

TEST_F(Plist, WeReadWhatPythonPlistlibWrites) {
    Python py = runPython(
        dir,
        "import plistlib, datetime\n"
        "d = {'name': '翔太', 'n': -42, 'big': 2**40, 'r': -0.25, 't': True, 'f': False,\n"
        "     'date': datetime.datetime(2020, 1, 2, 3, 4, 5), 'data': b'\\x00\\x01\\x02\\xff',\n"
        "     'list': [1, [2, {'x': 'y'}]], 'empty': '', 'e': {}, 'amp': '<&>'}\n"
        "with open('" +
            (dir / "py.plist") +
            "', 'wb') as f:\n"
            "    plistlib.dump(d, f)\n"
            "with open('" +
            (dir / "pages.plist") +
            "', 'wb') as f:\n"
            "    plistlib.dump([{'words': '你好', 'no': 1}, {'words': '再见', 'no': -1}], f)\n");
    // An ASSERT, because without the script's two files the reads below would have nothing to work
    // on.
    ASSERT_EQ(py.status, 0) << py.output;

    // Dates and binary data have no kind of their own here and come back as the text of their
    // element. The bytes 00 01 02 ff are "AAEC/w==" in base64.
    ValueMap expected{
        {"name", Value("翔太")},
        {"n", Value(-42)},
        {"big", Value(int64_t{1} << 40)},
        {"r", Value(-0.25)},
        {"t", Value(true)},
        {"f", Value(false)},
        {"date", Value("2020-01-02T03:04:05Z")},
        {"data", Value("AAEC/w==")},
        {"list", Value(ValueVector{
                     Value(1), Value(ValueVector{Value(2), Value(ValueMap{{"x", Value("y")}})})})},
        {"empty", Value("")},
        {"e", Value(ValueMap{})},
        {"amp", Value("<&>")},
    };
    EXPECT_EQ(Value(files.getValueMapFromFile(dir / "py.plist", &error)), Value(expected));
    EXPECT_EQ(error, "");

    // This file has an array at its root, which takes the other read call.
    ValueVector pages = files.getValueVectorFromFile(dir / "pages.plist", &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].asValueMap().at("words").asString(), "你好");
    EXPECT_EQ(pages[1].asValueMap().at("no").asInt(), -1);
}

struct BadFile {
    const char* what;
    // A std::string and not a C string, because the binary case holds zero bytes; its length of 11
    // is passed explicitly to keep them.
    std::string content;
    const char* errorPart;  // in the error text
    bool warns;  // a malformed file is logged when no reason is asked; absence and emptiness not
};

// Keeps the case readable in test listings.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.what;
}

class PlistBadFile : public ::testing::TestWithParam<BadFile> {};

// The captured log only grows, so the order matters: the two reads that take the error come first
// and must leave no warning, and only then comes the read that takes none.
TEST_P(PlistBadFile, ReadsAsEmptyWithAReason) {
    const BadFile& bad = GetParam();
    testkit::TempDir dir;
    dir.write("bad.plist", bad.content);
    testkit::LogCapture log;
    std::string error;
    ValueMap dict = FileUtils::getInstance().getValueMapFromFile(dir / "bad.plist", &error);
    EXPECT_TRUE(dict.empty());
    EXPECT_NE(error.find(bad.errorPart), std::string::npos) << error;
    EXPECT_NE(error.find(dir / "bad.plist"), std::string::npos) << error;

    ValueVector list = FileUtils::getInstance().getValueVectorFromFile(dir / "bad.plist", &error);
    EXPECT_TRUE(list.empty());
    // Only that there is some reason: its wording may differ from the one for a dictionary.
    EXPECT_NE(error, "");
    // A caller that takes the reason reports it: the reader itself logs only for the others.
    EXPECT_FALSE(log.contains("bad.plist", LogLevel::Warn));
    EXPECT_TRUE(FileUtils::getInstance().getValueMapFromFile(dir / "bad.plist").empty());
    EXPECT_EQ(log.contains("bad.plist", LogLevel::Warn), bad.warns);
}

// A save file cut off inside its dictionary, as a crash mid-write would leave it.
std::string truncated() {
    std::string full =
        plistOf("<dict><key>a</key><integer>1</integer><key>b</key><string>xyz</string></dict>");
    // The last 25 characters are the closing string, dict and plist tags and the line break, 9 + 7
    // + 8 + 1. What is left ends right after "xyz", inside an open string.
    return full.substr(0, full.size() - 25);
}

// The tags balance, so the text is well-formed XML and only the limit on depth can refuse it.
std::string deeplyNested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<array>";
    for (int i = 0; i < depth; ++i)
        s += "</array>";
    return plistOf(s);
}

// The cases run from no content, through text that is not XML and XML that is not a property list,
// to property lists of the wrong shape. Their names become test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistBadFile,
    ::testing::Values(
        BadFile{"empty", "", "empty file", false}, BadFile{"blank", " \n\t\n", "empty file", false},
        BadFile{"truncated", truncated(), "not well-formed", true},
        BadFile{"plain_text", "hello, world\n", "not well-formed", true},
        BadFile{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "not well-formed", true},
        BadFile{"json", "{\"a\": 1}", "not well-formed", true},
        BadFile{"other_xml", "<html><body/></html>", "<html>", true},
        BadFile{"empty_plist", plistOf(""), "holds no value", true},
        BadFile{"two_roots", plistOf("<dict/><dict/>"), "more than one", true},
        BadFile{"key_without_value", plistOf("<dict><key>a</key></dict>"), "no value", true},
        BadFile{"value_without_key", plistOf("<dict><integer>1</integer></dict>"), "<key>", true},
        BadFile{"unknown_element", plistOf("<dict><key>a</key><float>1</float></dict>"), "<float>",
                true},
        BadFile{"too_deep", deeplyNested(5000), "nesting", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Plist, MissingFileReadsAsEmptyWithoutALogLine) {
    testkit::LogCapture log;
    EXPECT_TRUE(files.getValueMapFromFile(dir / "absent.plist", &error).empty());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_TRUE(files.getValueVectorFromFile(dir / "absent.plist", &error).empty());
    // Counts every warning and error, not just those that name the file.
    EXPECT_EQ(log.count(LogLevel::Warn) + log.count(LogLevel::Error), 0u);
}

// A file can be valid and still have the wrong kind of root for the call. Each call accepts just
// its own kind, so even a lone string gets an error and not a one-element result.
TEST_F(Plist, WrongRootReadsAsEmpty) {
    dir.write("list.plist", plistOf("<array><integer>1</integer></array>"));
    dir.write("dict.plist", plistOf("<dict><key>a</key><integer>1</integer></dict>"));
    dir.write("scalar.plist", plistOf("<string>x</string>"));

    EXPECT_TRUE(files.getValueMapFromFile(dir / "list.plist", &error).empty());
    EXPECT_NE(error.find("not a dictionary"), std::string::npos) << error;
    EXPECT_TRUE(files.getValueMapFromFile(dir / "scalar.plist", &error).empty());
    EXPECT_NE(error.find("not a dictionary"), std::string::npos) << error;
    EXPECT_TRUE(files.getValueVectorFromFile(dir / "dict.plist", &error).empty());
    EXPECT_NE(error.find("not an array"), std::string::npos) << error;

    // The error of an earlier call does not stick.
    EXPECT_EQ(files.getValueVectorFromFile(dir / "list.plist", &error).size(), 1u);
    EXPECT_EQ(error, "");
}

struct Number {
    const char* element;
    const char* text;
    Value expected;
    // Whether the fallback to zero is reported; an element that really says 0 must stay quiet.
    bool warns;
};

// Keeps the case readable in test listings.
void PrintTo(const Number& c, std::ostream* os) {
    *os << c.element << " " << c.text;
}

class PlistNumber : public ::testing::TestWithParam<Number> {};

TEST_P(PlistNumber, ReadsOrFallsBackToZero) {
    const Number& n = GetParam();
    testkit::TempDir dir;
    // A second entry follows the number to show that reading goes on after a bad one.
    dir.write("n.plist", plistOf(std::string("<dict><key>v</key><") + n.element + ">" + n.text +
                                 "</" + n.element + "><key>next</key><string>ok</string></dict>"));
    testkit::LogCapture log;
    ValueMap dict = FileUtils::getInstance().getValueMapFromFile(dir / "n.plist");
    EXPECT_EQ(dict["v"], n.expected) << n.text;
    EXPECT_EQ(dict["next"].asString(), "ok");  // a bad number spoils nothing else
    EXPECT_EQ(log.contains("n.plist", LogLevel::Warn), n.warns);
}

// A leading zero does not mean octal, so 010 is 10, while 0x1F is 16 + 15 = 31. Blanks around a
// number and a plus sign are accepted, but trailing characters are not: 12x gives 0 and not 12.
// The lowest 64-bit integer still fits, whereas 9223372036854775808 is one above the highest and
// falls back to 0 with a warning. A real written without a fraction stays a real.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistNumber,
    ::testing::Values(
        Number{"integer", "0", Value(0), false}, Number{"integer", "-30", Value(-30), false},
        Number{"integer", "+7", Value(7), false}, Number{"integer", " 42\n", Value(42), false},
        Number{"integer", "0x1F", Value(31), false}, Number{"integer", "-0x10", Value(-16), false},
        Number{"integer", "010", Value(10), false},
        Number{"integer", "9223372036854775807", Value(INT64_MAX), false},
        Number{"integer", "-9223372036854775808", Value(INT64_MIN), false},
        Number{"integer", "9223372036854775808", Value(0), true},
        Number{"integer", "18446744073709551615", Value(0), true},
        Number{"integer", "", Value(0), true}, Number{"integer", "-", Value(0), true},
        Number{"integer", "12x", Value(0), true}, Number{"integer", "1.5", Value(0), true},
        Number{"real", "1.5", Value(1.5), false}, Number{"real", "-0.25", Value(-0.25), false},
        Number{"real", "+2", Value(2.0), false}, Number{"real", "1e3", Value(1000.0), false},
        Number{"real", "-inf", Value(-HUGE_VAL), false}, Number{"real", "3", Value(3.0), false},
        Number{"real", "abc", Value(0.0), true}, Number{"real", "1.5.5", Value(0.0), true},
        Number{"real", "", Value(0.0), true}));

TEST_F(Plist, ReadsTextAsXmlDefinesIt) {
    dir.write("t.plist", plistOf("<dict>\n"
                                 "  <!-- a comment between entries -->\n"
                                 "  <key>cdata</key><string><![CDATA[a<b&c]]></string>\n"
                                 "  <key>entity</key><string>&#20248;&#x9A6C; &lt;&gt;</string>\n"
                                 "  <key>blank</key><string> </string>\n"
                                 "  <key>crlf</key><string>a\r\nb</string>\n"
                                 "  <key>empty</key><string/>\n"
                                 "  <key>dup</key><integer>1</integer>\n"
                                 "  <key>dup</key><integer>2</integer>\n"
                                 "</dict>"));
    // Most of what this file holds is settled by XML and not by property lists: CDATA is taken
    // literally, character references work in decimal and hex, comments are skipped, and a line
    // break stored as CR LF reads as LF.
    ValueMap dict = files.getValueMapFromFile(dir / "t.plist", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(dict["cdata"].asString(), "a<b&c");
    EXPECT_EQ(dict["entity"].asString(), "优马 <>");
    // Blanks between elements are dropped, but a blank inside a string is content.
    EXPECT_EQ(dict["blank"].asString(), " ");
    EXPECT_EQ(dict["crlf"].asString(), "a\nb");
    EXPECT_EQ(dict["empty"], Value(""));
    EXPECT_EQ(dict["dup"].asInt(), 2);  // the last of a repeated key wins, as in plistlib
}

TEST_F(Plist, NullValuesAreLeftOutOfTheFile) {
    ValueMap dict{{"a", Value()}, {"b", Value(1)}, {"list", Value(ValueVector{Value(), Value(2)})}};
    testkit::LogCapture log;
    ASSERT_TRUE(files.writeValueMapToFile(dict, dir / "n.plist"));
    // The warning names the key, so the entry that was lost can be found.
    EXPECT_TRUE(log.contains("\"a\"", LogLevel::Warn));
    // In a list the null closes up rather than leaving a gap: 2 moves from index 1 to index 0.
    ValueMap expected{{"b", Value(1)}, {"list", Value(ValueVector{Value(2)})}};
    EXPECT_EQ(Value(files.getValueMapFromFile(dir / "n.plist")), Value(expected));
}

TEST_F(Plist, EmptyDictionaryRoundTrips) {
    ASSERT_TRUE(files.writeValueMapToFile({}, dir / "e.plist"));
    EXPECT_TRUE(files.getValueMapFromFile(dir / "e.plist", &error).empty());
    EXPECT_EQ(error, "");  // an empty dictionary is a valid file, not a failure
}

TEST_F(Plist, AnyStringIsWrittenAsWellFormedXml) {
    // Invalid UTF-8, characters XML 1.0 cannot hold, and a carriage return, in a value and a key.
    const ValueMap dict{
        {"bad\xff"
         "key",
         Value("a\xc3(b\xed\xa0\x80"
               "c")},
        {"control", Value(std::string("x\x01y\x0bz\x1f") + "\xef\xbf\xbe" + "end")},
        {"cr", Value("line1\r\nline2\rline3")},
        {"keep", Value("tab\there \xf0\x9f\x8e\xb5")},
    };
    testkit::LogCapture log;
    ASSERT_TRUE(files.writeValueMapToFile(dict, dir / "w.plist", &error)) << error;
    // Characters that XML cannot hold vanish from the text, so the writer has to say so.
    EXPECT_TRUE(log.contains("left out", LogLevel::Warn));

    // Each byte that is not part of valid UTF-8 turns into one U+FFFD: one for 0xff, one for the
    // 0xc3 with no partner, three for the encoded surrogate ed a0 80. Control characters and
    // U+FFFE are dropped instead. The carriage returns come back only if they are written as
    // character references, since a raw one would be read as a line feed. The literals are split
    // where a following letter such as c would be taken as part of the hex escape.
    const ValueMap expected{
        {"bad\xef\xbf\xbd"
         "key",
         Value("a\xef\xbf\xbd(b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
               "c")},
        {"control", Value("xyzend")},
        {"cr", Value("line1\r\nline2\rline3")},
        {"keep", Value("tab\there \xf0\x9f\x8e\xb5")},
    };
    EXPECT_EQ(Value(files.getValueMapFromFile(dir / "w.plist", &error)), Value(expected));
    EXPECT_EQ(error, "");

    // A strict reader agrees.
    Python py = runPython(dir,
                          "import plistlib, sys\n"
                          "with open('" +
                              (dir / "w.plist") +
                              "', 'rb') as f:\n"
                              "    d = plistlib.load(f)\n"
                              "want = {'bad\\ufffdkey': 'a\\ufffd(b\\ufffd\\ufffd\\ufffdc',"
                              " 'control': 'xyzend', 'cr': 'line1\\r\\nline2\\rline3',"
                              " 'keep': 'tab\\there \\U0001f3b5'}\n"
                              "if d != want:\n"
                              "    print(repr(d))\n"
                              "    sys.exit(1)\n");
    EXPECT_EQ(py.status, 0) << py.output;
}

TEST_F(Plist, FilesOverTheCapAreRefusedUnread) {
    // Sparse: the file claims gigabytes without taking disk space.
    const std::string huge = dir / "huge.plist";
    dir.write("huge.plist", plistOf("<dict/>"));
    // Stretches the small valid file to 3 GiB. The LL suffix matters: 3 << 30 does not fit a
    // 32-bit int.
    ASSERT_EQ(::truncate(huge.c_str(), 3LL << 30), 0);
    testkit::LogCapture log;
    EXPECT_TRUE(files.getValueMapFromFile(huge, &error).empty());
    EXPECT_NE(error.find("larger than 16777216 bytes"), std::string::npos) << error;
    // Unlike a malformed file, one over the cap is logged even when the caller takes the reason.
    EXPECT_TRUE(log.contains("huge.plist", LogLevel::Warn));

    // Just over the cap fails; at the cap the file is read.
    std::string body = "<array>";
    // The blanks needed to fill the file up to the cap once the wrapper and the two array tags are
    // counted. Blanks between tags add bytes but no elements.
    const size_t room = FileUtils::kMaxPropertyListBytes - plistOf("<array></array>").size();
    body += std::string(room, ' ');
    body += "</array>";
    dir.write("cap.plist", plistOf(body));
    // Guards the arithmetic above: one byte off and the next check would test the wrong side of
    // the limit.
    EXPECT_EQ(plistOf(body).size(), FileUtils::kMaxPropertyListBytes);
    EXPECT_TRUE(files.getValueVectorFromFile(dir / "cap.plist", &error).empty());
    // The array is empty whether it was read or refused, so only the error text tells the two
    // apart.
    EXPECT_EQ(error, "") << "a file of exactly the cap is read";
    // One more blank makes the file one byte longer than the cap.
    dir.write("over.plist", plistOf(body + " "));
    EXPECT_TRUE(files.getValueVectorFromFile(dir / "over.plist", &error).empty());
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
