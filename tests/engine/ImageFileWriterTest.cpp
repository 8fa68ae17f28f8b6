/*
 * Checks that pictures handed over as encoded bytes are written to files in the background, and
 * that each finished job answers on the main thread with an error text that is empty on success.
 * Answers wait in the main thread's queue, so nothing reaches a callback until runUntil() or
 * runPending() runs it. That queue is shared by the whole process, and so each test empties it
 * before starting a writer.
 */
#include "engine/ImageFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "Pictures.h"
#include "TempDir.h"
#include "engine/MainThreadQueue.h"

namespace {

namespace fs = std::filesystem;

// The picture goes through a file because the helper writes to a path. The file is removed again,
// so the directory then holds only what the writer puts there.
std::vector<char> pngBytes(const testkit::TempDir& dir, int w, int h) {
    testkit::writeSolidPicture(dir / "source.png", w, h, eng::Color4B(10, 200, 30, 77));
    const std::string bytes = dir.read("source.png");
    fs::remove(dir / "source.png");
    return std::vector<char>(bytes.begin(), bytes.end());
}

struct Answer {
    std::string name;
    std::string error;
    bool onMainThread;
};

// Runs the main thread's queue until `n` answers are in; false after 20 s.
bool runUntil(const std::vector<Answer>& answers, size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answers.size() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The wait is short so that the deadline is looked at again about every 20 ms even when
        // nothing arrives.
        eng::MainThreadQueue::waitForPending(std::chrono::milliseconds(20));
        eng::MainThreadQueue::runPending();
    }
    return true;
}

TEST(ImageFileWriter, JobsAnswerInOrderOnTheMainThreadAndSayWhyOneFailed) {
    eng::MainThreadQueue::discardPending();
    testkit::LogCapture log;
    testkit::TempDir dir;
    const std::vector<char> png = pngBytes(dir, 6, 4);
    std::vector<char> overCap = png;
    // In a PNG the width follows 8 signature bytes, a 4-byte length and a 4-byte type, highest
    // byte first. Setting byte 16 turns 6 into 0x01000006, which is 16777222.
    overCap[16] = 0x01;  // the header now claims a picture over 16 million pixels wide
    struct Case {
        std::string name;
        std::vector<char> bytes;
        eng::ImageFormat format;
        bool written;
    };
    // The second name doesn't end in a plain extension, so its format is given outright. The last
    // one points into a folder that doesn't exist.
    const Case cases[] = {
        {"a.png", png, eng::ImageFormat::ByExtension, true},
        {"b.jpg?v=1", png, eng::ImageFormat::Jpeg, true},
        {"garbage.png", {'n', 'o', 't'}, eng::ImageFormat::ByExtension, false},
        {"huge.png", overCap, eng::ImageFormat::ByExtension, false},
        {"no-folder/c.png", png, eng::ImageFormat::ByExtension, false},
    };
    eng::ImageFileWriter writer;
    std::vector<Answer> answers;
    const auto mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        // The limit is 4096 * 4096 = 16777216, which the claimed width of "huge.png" alone already
        // exceeds.
        writer.write({c.bytes, dir / c.name, c.format, 4096 * 4096},
                     [&answers, name = c.name, mainThread](const std::string& error) {
                         answers.push_back({name, error, std::this_thread::get_id() == mainThread});
                     });
    }
    ASSERT_TRUE(runUntil(answers, std::size(cases)));
    // Comparing by index also checks the order: a failed job must answer in its own turn, neither
    // earlier nor later than its neighbours.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(answers[i].name, cases[i].name);
        EXPECT_EQ(answers[i].error.empty(), cases[i].written) << answers[i].error;
        EXPECT_TRUE(answers[i].onMainThread);
        EXPECT_EQ(fs::exists(dir / cases[i].name), cases[i].written);
    }
    // A JPEG file starts with FF D8, so the PNG bytes were really encoded anew and not just copied
    // under another name.
    EXPECT_EQ(dir.read("b.jpg?v=1").substr(0, 2), "\xFF\xD8");
    // Three jobs fail, but only one warning has these words.
    EXPECT_EQ(log.count("write failed", eng::LogLevel::Warn), 1u);
}

TEST(ImageFileWriter, ADestroyedWriterAnswersAtMostTheJobUnderWay) {
    eng::MainThreadQueue::discardPending();
    testkit::TempDir dir;
    const std::vector<char> big = pngBytes(dir, 4096, 4096);  // slow to write
    // Declared outside the block because the callbacks refer to it and may run after the writer is
    // gone.
    std::vector<std::string> answered;
    {
        eng::ImageFileWriter writer;
        for (const char* name : {"big.png", "next1.png", "next2.png", "next3.png"}) {
            writer.write({big, dir / name, eng::ImageFormat::ByExtension, 0},
                         [&answered, name](const std::string&) { answered.push_back(name); });
        }
    }
    eng::MainThreadQueue::runPending();
    // Either 0 or 1 is right, depending on whether the first job had begun when the writer was
    // destroyed. Jobs that were still waiting are dropped without an answer.
    EXPECT_LE(answered.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "next3.png"));
}

}  // namespace
