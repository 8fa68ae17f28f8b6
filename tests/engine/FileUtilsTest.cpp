// File utilities: directories, paths, whole-file reads and atomic writes.
#include "engine/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "TempDir.h"

using eng::FileUtils;
using eng::LogLevel;
using eng::Value;
using eng::ValueMap;

namespace fs = std::filesystem;

namespace {

// The names of temporary files of "data.plist" in `dir`, sorted.
std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "data.plist.tmp" and "data.plist.tmp.1" count; "data.plist" and the temporaries of
        // "other.plist" do not.
        if (name.rfind("data.plist.tmp", 0) == 0)
            names.push_back(name);
    }
    // A directory is listed in no particular order, so the names are sorted to be comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class Files : public ::testing::Test {
protected:
    // One object serves the whole program, so the directories set by one test are still set in the
    // next. Tests that resolve relative names set the asset root first.
    FileUtils& files = FileUtils::getInstance();
    testkit::TempDir dir;
    std::string error;
};

TEST_F(Files, WritablePathIsCreatedAndEndsWithSlash) {
    // Neither "a" nor "a/b" exists yet; the missing parents are created along with the last
    // directory.
    EXPECT_TRUE(files.setWritablePath(dir / "a/b/c"));
    EXPECT_EQ(files.getWritablePath(), dir / "a/b/c/");
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));

    EXPECT_TRUE(files.setWritablePath(dir / "a/b/c/"));  // already there, slash kept single
    EXPECT_EQ(files.getWritablePath(), dir / "a/b/c/");
}

TEST_F(Files, RelativeDirectoriesBecomeAbsolute) {
    // This changes the working directory of the whole test program, not just of this test.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_TRUE(files.setWritablePath("save"));
    // The expected path is built from what the system reports as the current directory, since the
    // temporary directory may have been reached through a symbolic link and then has another name
    // here.
    EXPECT_EQ(files.getWritablePath(), fs::current_path().string() + "/save/");
    EXPECT_TRUE(fs::is_directory(dir / "save"));
    // The leading dot has to vanish: the result is the current directory with one slash, not a
    // path ending in "/./".
    EXPECT_TRUE(files.setAssetRoot("./"));
    EXPECT_EQ(files.getAssetRoot(), fs::current_path().string() + "/");
}

TEST_F(Files, UnusableDirectoriesAreReported) {
    dir.write("file", "x");
    testkit::LogCapture log;
    EXPECT_FALSE(files.setWritablePath(dir / "file"));
    EXPECT_FALSE(files.setWritablePath(dir / "file/sub"));
    EXPECT_FALSE(files.setWritablePath(""));
    // The asset root is only read from, so a missing one is refused, whereas a missing writable
    // directory would be created. Each of the five refusals logs one error.
    EXPECT_FALSE(files.setAssetRoot(dir / "absent"));
    EXPECT_FALSE(files.setAssetRoot(dir / "file"));
    EXPECT_EQ(log.count(LogLevel::Error), 5u);
}

TEST_F(Files, FullPathResolvesRelativePathsAgainstTheAssetRoot) {
    ASSERT_TRUE(files.setAssetRoot(dir.path()));
    // The path is worked out without looking at the disk: no such image exists here. An absolute
    // path is passed through, and an empty name stays empty instead of turning into the root.
    EXPECT_EQ(files.fullPathForFilename("img/a.png"), dir / "img/a.png");
    EXPECT_EQ(files.fullPathForFilename("/etc/hostname"), "/etc/hostname");
    EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(Files, ExistsOnlyForRegularFiles) {
    ASSERT_TRUE(files.setAssetRoot(dir.path()));
    fs::create_directories(dir / "img");
    dir.write("img/a.png", "png");
    EXPECT_TRUE(files.isFileExist("img/a.png"));
    EXPECT_TRUE(files.isFileExist(dir / "img/a.png"));
    EXPECT_FALSE(files.isFileExist("img/b.png"));
    EXPECT_FALSE(files.isFileExist("img"));
    EXPECT_FALSE(files.isFileExist(""));
}

TEST_F(Files, ReadBytesIsExact) {
    ASSERT_TRUE(files.setAssetRoot(dir.path()));
    // The length is given because the text contains a zero byte; without it the string would end
    // after "a". The line ending and the byte 0xff would show any conversion of text on the way.
    std::string bytes("a\0b\r\n\xff", 6);
    dir.write("bin", bytes);
    std::vector<unsigned char> out;
    ASSERT_TRUE(files.readBytes("bin", out, &error));
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
    EXPECT_EQ(error, "");
    EXPECT_EQ(files.readString(dir / "bin"), bytes);

    dir.write("empty", "");
    // An empty file is a success with no bytes, so the return value, not the size, tells it from a
    // failure.
    EXPECT_TRUE(files.readBytes("empty", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(Files, ReadFailuresNameTheFileAndTheCause) {
    // Filled beforehand, so the test sees that a failed read clears the output and does not leave
    // old bytes in it.
    std::vector<unsigned char> out{1, 2};
    EXPECT_FALSE(files.readBytes(dir / "absent", out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(error, (dir / "absent") + ": No such file or directory");

    EXPECT_FALSE(files.readBytes(dir.path(), out, &error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;

    // A FIFO with no writer would block a plain open for ever.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    EXPECT_FALSE(files.readBytes(dir / "fifo", out, &error));
    EXPECT_NE(error.find("fifo"), std::string::npos) << error;
    // A failed readString looks the same as an empty file; a caller that must tell them apart
    // needs readBytes.
    EXPECT_EQ(files.readString(dir / "absent"), "");
}

// The save file answers each cause differently; a caller that asks for the cause reports it.
TEST_F(Files, PropertyListReadsTellTheirFaultsApartAndLeaveTheReportToTheCaller) {
    using Fault = FileUtils::ReadFault;
    testkit::LogCapture log;
    dir.write("good.plist", "<plist><dict><key>a</key><integer>1</integer></dict></plist>");
    // Well-formed, but its root is an array and not a dictionary, so it counts as malformed.
    dir.write("array.plist", "<plist><array/></plist>");
    dir.write("bad.plist", "<plist><dict><key>");
    dir.write("blank.plist", " \n");
    // One byte over the limit. Parsed, the blanks would be malformed like those of blank.plist;
    // the answer NotAFile shows that the size is judged before the contents.
    dir.write("large.plist", std::string(FileUtils::kMaxPropertyListBytes + 1, ' '));
    ASSERT_EQ(mkfifo((dir / "fifo.plist").c_str(), 0644), 0);
    fs::create_directory(dir / "dir.plist");
    // The link exists although its target does not, so the name is taken and the answer is
    // NotAFile, not Missing. The next link points to itself and can never be resolved.
    fs::create_symlink(dir / "gone", dir / "dangling.plist");
    fs::create_symlink(dir / "loop.plist", dir / "loop.plist");
    // Missing is kept for paths where nothing exists at all, a missing parent directory included.
    // Everything that exists but cannot be read as a plain file of allowed size is NotAFile.
    const std::pair<const char*, Fault> cases[] = {
        {"good.plist", Fault::None},        {"absent.plist", Fault::Missing},
        {"absent/x.plist", Fault::Missing}, {"array.plist", Fault::Malformed},
        {"bad.plist", Fault::Malformed},    {"blank.plist", Fault::Malformed},
        {"large.plist", Fault::NotAFile},   {"fifo.plist", Fault::NotAFile},
        {"dir.plist", Fault::NotAFile},     {"dangling.plist", Fault::NotAFile},
        {"loop.plist", Fault::NotAFile},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        // Starts with a wrong value for the good file, so a read that forgets to set the fault on
        // success is caught.
        Fault fault = Fault::Missing;
        const ValueMap map = files.getValueMapFromFile(dir / name, &error, &fault);
        EXPECT_EQ(fault, expected);
        EXPECT_EQ(error.empty(), expected == Fault::None) << error;
        EXPECT_EQ(map.size(), expected == Fault::None ? 1u : 0u);
    }
    // A caller that passes a fault pointer takes over the reporting, so none of the eleven reads
    // has logged a warning.
    EXPECT_EQ(log.count(LogLevel::Warn), 0u);

    // Without the question, a malformed or oversized file still warns.
    files.getValueMapFromFile(dir / "bad.plist");
    files.getValueMapFromFile(dir / "large.plist");
    EXPECT_EQ(log.count(LogLevel::Warn), 2u);
}

TEST_F(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string target = dir / "data.plist";
    ASSERT_TRUE(files.writeFileAtomic(target, "a much longer first text", 24, &error)) << error;
    // The second text is shorter on purpose: written over the first in place, it would leave the
    // old tail behind.
    ASSERT_TRUE(files.writeFileAtomic(target, "short", 5, &error)) << error;
    EXPECT_EQ(dir.read("data.plist"), "short");
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});

    // Files in the way of a temporary name (another writer's, a symlink) are left alone.
    dir.write("elsewhere", "not to be touched");
    fs::create_symlink(dir / "elsewhere", target + ".tmp");
    dir.write("data.plist.tmp.1", "another writer's");
    ASSERT_TRUE(files.writeFileAtomic(target, "third", 5));
    EXPECT_EQ(dir.read("data.plist"), "third");
    // If the link in the way had been used as the temporary, the rename would have moved the link
    // itself to the target.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(dir.read("elsewhere"), "not to be touched");
    EXPECT_EQ(dir.read("data.plist.tmp.1"), "another writer's");
    EXPECT_EQ(temporaries(dir.path()),
              (std::vector<std::string>{"data.plist.tmp", "data.plist.tmp.1"}));

    // Zero bytes is a valid write that empties the file.
    ASSERT_TRUE(files.writeFileAtomic(target, "", 0));
    EXPECT_EQ(dir.read("data.plist"), "");
}

// Two programs saving into one directory: every save lands whole, none undoes another's.
TEST_F(Files, TwoProcessesSavingOneFileEachReplaceItWhole) {
    const std::string target = dir / "data.plist";
    // The two texts differ in letter and in length, so a cut or mixed file equals neither of them.
    const std::string mine(4000, 'p');
    const std::string theirs(6000, 'c');
    constexpr int kSaves = 300;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave through _exit. Returning would run the rest of the tests a second
    // time and destroy its copy of the directory object, which would delete the files under the
    // parent. Its exit status carries the result back.
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < kSaves; ++i)
            failures += !files.writeFileAtomic(target, theirs.data(), theirs.size());
        ::_exit(failures > 0 ? 1 : 0);
    }
    int failures = 0;
    for (int i = 0; i < kSaves; ++i) {
        failures += !files.writeFileAtomic(target, mine.data(), mine.size());
        // The parent has saved at least once by now, so the file exists. The child may be saving
        // at this moment, and the read must still find one whole text.
        const std::string now = dir.read("data.plist");
        EXPECT_TRUE(now == mine || now == theirs) << now.size() << " bytes";
    }
    int status = 0;
    // Wait before looking for temporaries: a child still running may rightly have one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed";
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
}

// A writer killed part-way leaves its temporary file; the next good write removes it once that
// writer's process is gone, and leaves live writers' files and other targets' alone.
TEST_F(Files, AGoodWriteRemovesTemporariesOfWritersThatAreGone) {
    // A child that exits at once and is waited for yields a process number that really was in use
    // and has been given back. Without the wait the ended child would still be listed as a
    // process.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    // The parent of the test program serves as another writer that is still running.
    const std::string live = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    // The names end in the writer's process number and a counter. Of the four, only the dead
    // writer's file for data.plist may go; the live writer's, this process's own and the one for
    // other.plist must stay.
    for (const std::string& name :
         {"data.plist.tmp." + dead + ".3", "data.plist.tmp." + live + ".0",
          "data.plist.tmp." + own + ".999", "other.plist.tmp." + dead + ".0"})
        dir.write(name, "half");

    ASSERT_TRUE(files.writeFileAtomic(dir / "data.plist", "x", 1, &error)) << error;
    std::vector<std::string> kept{"data.plist.tmp." + live + ".0",
                                  "data.plist.tmp." + own + ".999"};
    // Which process number sorts first as text changes from run to run.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries(dir.path()), kept);
    EXPECT_TRUE(fs::exists(dir / ("other.plist.tmp." + dead + ".0")));
}

// One way for a write to fail. The preparing step is a plain function pointer, so the lambdas in
// the table cannot capture anything and get the directory as an argument. The first field also
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct FailingWrite {
    const char* what;
    const char* target;                        // inside the test directory
    void (*prepare)(const testkit::TempDir&);  // puts something in the way
    const char* reason;                        // part of the error text
};

// Keeps the case readable in test listings.
void PrintTo(const FailingWrite& c, std::ostream* os) {
    *os << c.what;
}

class AtomicWriteFailure : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(AtomicWriteFailure, LeavesTheOldFileUntouched) {
    const FailingWrite& w = GetParam();
    testkit::TempDir dir;
    // The old file lies directly in the test directory, beside the failing target and not at it.
    dir.write("data.plist", "old contents");
    w.prepare(dir);
    testkit::LogCapture log;
    std::string error;
    const std::string target = dir / w.target;
    EXPECT_FALSE(FileUtils::getInstance().writeFileAtomic(target, "new contents", 12, &error));
    EXPECT_NE(error.find(w.reason), std::string::npos) << error;
    // The warning in the log contains the same text that the caller gets.
    EXPECT_TRUE(log.contains(error, LogLevel::Warn));
    EXPECT_EQ(dir.read("data.plist"), "old contents");
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});

    // The dictionary writer reports the same failure.
    EXPECT_FALSE(FileUtils::getInstance().writeValueMapToFile({{"a", Value(1)}}, target, &error));
    EXPECT_NE(error.find(w.reason), std::string::npos) << error;
    EXPECT_EQ(dir.read("data.plist"), "old contents");
}

// The obstacles are a directory at the target, a file in place of the parent, no parent, and a
// path without a file name. Writing does not create missing directories, unlike setting the
// writable path.
INSTANTIATE_TEST_SUITE_P(
    Table, AtomicWriteFailure,
    ::testing::Values(FailingWrite{"directory_at_target", "save/data.plist",
                                   [](const testkit::TempDir& d) {
                                       fs::create_directories(d / "save/data.plist");
                                       d.write("save/data.plist/keep", "x");
                                   },
                                   "Is a directory"},
                      FailingWrite{"parent_is_a_file", "blocker/data.plist",
                                   [](const testkit::TempDir& d) { d.write("blocker", "a file"); },
                                   "Not a directory"},
                      FailingWrite{"parent_missing", "absent/data.plist",
                                   [](const testkit::TempDir&) {}, "No such file"},
                      FailingWrite{"directory_path", "", [](const testkit::TempDir&) {},
                                   "not an absolute file path"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Files, RelativeTargetIsRefused) {
    testkit::LogCapture log;
    EXPECT_FALSE(files.writeFileAtomic("data.plist", "x", 1, &error));
    EXPECT_NE(error.find("not an absolute file path"), std::string::npos);
    EXPECT_TRUE(log.contains("write failed: " + error, eng::LogLevel::Warn));
    // A relative target would have landed in the working directory, so that is where leftovers are
    // looked for.
    EXPECT_EQ(temporaries("."), std::vector<std::string>{});
}

// A file-size limit makes write() fail part-way, as a full disk does.
TEST_F(Files, WriteThatRunsOutOfSpaceLeavesTheOldFileUntouched) {
    const std::string target = dir / "data.plist";
    dir.write("data.plist", "old contents");
    const std::string big(5000, 'x');
    bool ok;
    testkit::LogCapture log;
    {
        // The limit is in force for the write alone and is lifted at the end of the block, before
        // the checks do any output of their own. Of the 5000 bytes at most 1000 fit, so the
        // failure comes after the temporary file has been started.
        testkit::FileSizeLimit full(1000);
        ok = files.writeFileAtomic(target, big.data(), big.size(), &error);
    }

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_TRUE(log.contains("write failed: " + error, eng::LogLevel::Warn));
    // The part that did fit went into the temporary file, which is removed again, so the target
    // was never opened for writing.
    EXPECT_EQ(dir.read("data.plist"), "old contents");
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
}

}  // namespace
