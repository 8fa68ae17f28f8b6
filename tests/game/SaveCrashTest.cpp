// Crash safety of the save: a process saving in a loop is killed with SIGKILL at random moments;
// after every kill "data.plist" holds one whole state, the one last reported saved or the one
// being written, and the next process goes on from it with a save that succeeds. Temporary
// files of killed writes do not pile up. SORVEL_SAVE_KILLS sets the number of kills (the long
// run's ctest entry sets 1000).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "DataFixture.h"
#include "SaveLoopState.h"

extern char** environ;

namespace {

// A running save_loop and the states it reported saved.
class SaveLoop {
public:
    explicit SaveLoop(const std::string& dir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(SORVEL_SAVE_LOOP), const_cast<char*>(dir.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, SORVEL_SAVE_LOOP, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~SaveLoop() {
        if (pid_ > 0)
            kill();
        if (out_ >= 0)
            ::close(out_);
    }

    // Waits (bounded) for the first reported state; -1 when the process ended without one.
    int firstState() {
        while (last_ < 0 && read(std::chrono::seconds(30))) {
        }
        return first_;
    }
    // SIGKILL, then every state reported before it.
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (read(std::chrono::seconds(5))) {
        }
    }
    int lastState() const { return last_; }

private:
    // One chunk of output; false at the end of it or after `bound` without any.
    bool read(std::chrono::milliseconds bound) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(bound.count())) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                line_ += buf[i];
                continue;
            }
            last_ = std::stoi(line_);
            if (first_ < 0)
                first_ = last_;
            line_.clear();
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string line_;
    int first_ = -1;
    int last_ = -1;
};

class SaveCrashTest : public DataFixture {
protected:
    size_t temporaryFiles() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(harness.writableDir()))
            n += entry.path().filename().string().rfind("data.plist.tmp.", 0) == 0;
        return n;
    }
};

TEST_F(SaveCrashTest, AKilledSaveLeavesOneWholeStateAndTheNextSaveSucceeds) {
    const char* setting = std::getenv("SORVEL_SAVE_KILLS");
    const int kills = setting ? std::atoi(setting) : 40;
    std::mt19937 rng(20240601);
    // Up to a few saves' time: most kills land inside a write.
    std::uniform_int_distribution<int> delayUs(0, 4000);

    int expected = 1;  // the first process starts without a file
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        SaveLoop loop(harness.writableDir());
        ASSERT_EQ(loop.firstState(), expected) << "the save after a restart goes on from the file";
        // A kill moment is wall-clock time by nature: the loop runs on while this waits.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        loop.kill();

        const int saved = saveloop::stateIn(readSave());
        ASSERT_GE(saved, 1) << "data.plist is not one whole state";
        EXPECT_TRUE(saved == loop.lastState() || saved == loop.lastState() + 1)
            << "file holds " << saved << ", last reported " << loop.lastState();
        // The killed write's temporary file, if any; earlier ones went with the next good save.
        EXPECT_LE(temporaryFiles(), 1u);
        expected = saved + 1;
    }
    SaveLoop last(harness.writableDir());
    EXPECT_EQ(last.firstState(), expected);
    last.kill();
}

}  // namespace
