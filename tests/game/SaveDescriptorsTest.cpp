// A moment with no free file descriptor (a burst of downloads can take them all) is no damaged
// save: through the app shell's order (background save, foreground load, save) the save stays
// whole and nothing is set aside, and a launch under the fault waits for the save instead of
// showing a returning player the title. Each case runs in a forked child that holds every
// descriptor and does only the game's work; the child reports what it found wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DataFixture.h"
#include "DescriptorsHeld.h"
#include "GameScene.h"
#include "LoadingScene.h"
#include "TitleScene.h"
#include "engine/Application.h"
#include "engine/Director.h"

namespace {

// What a child found wrong, one line each.
class Findings {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok)
            text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs `work` in a forked child; its findings, or how it ended when it gave none.
std::string inChild(const std::function<void(Findings&)>& work) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Findings found;
        work(found);
        const std::string report = "done\n" + found.text();
        for (size_t at = 0; at < report.size();) {
            const ssize_t n = ::write(fds[1], report.data() + at, report.size() - at);
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        ::_exit(0);  // no exit handlers: the parent owns the files and the test's state
    }
    ::close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (report.rfind("done\n", 0) != 0)
        return "the child ended (status " + std::to_string(status) + ") without a report";
    return report.substr(5);
}

class SaveDescriptorsTest : public DataFixture {
protected:
    // A returning player's save, as the last session left it.
    void writeReturningSave(int coins) const {
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
            {{"_opFlg", eng::Value(1)},
             {"_tutorialState", eng::Value(35)},
             {"_coin", eng::Value(coins)},
             {"_lastLoginBonusTime", eng::Value(kToday)}},
            savePath()));
    }
    // Without opening it: the descriptors may all be taken.
    bool saveStands() const {
        struct stat st {};
        return ::stat(savePath().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    }
    bool setAside() const { return std::filesystem::exists(savePath() + ".broken"); }

    // UBSan's type check needs a descriptor the first time it meets a type: the parent meets the
    // child's types first, doing the same without the fault.
    std::unique_ptr<eng::Application> app{eng::createApplicationDelegate()};
};

TEST_F(SaveDescriptorsTest, TheAppShellsOrderKeepsTheSave) {
    // Steps 0 background save, 1 foreground load, 2 a save; the fault covers `from` to `until`.
    struct Case {
        const char* name;
        int from;
        int until;
    };
    const Case cases[] = {
        {"from the background save on", 0, 2},
        {"from the foreground load on", 1, 2},
        {"during the foreground load alone", 1, 1},
    };
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(savePath() + ".broken");
        DataManager::destroyInstance();
        writeReturningSave(300);
        data()->load();
        ASSERT_EQ(data()->getCoin(), 300);

        EXPECT_EQ(inChild([&](Findings& found) {
                      std::optional<testkit::DescriptorsHeld> fault;
                      data()->setCoin(301);
                      const std::function<void()> steps[] = {
                          [&] { app->applicationDidEnterBackground(); },
                          [&] { app->applicationWillEnterForeground(); },
                          [&] {
                              data()->setCoin(302);
                              data()->save();
                          },
                      };
                      for (int i = 0; i < 3; ++i) {
                          if (i == c.from)
                              fault.emplace();
                          steps[i]();
                          found.expect(saveStands(),
                                       "no data.plist after step " + std::to_string(i));
                          found.expect(!setAside(), "set aside at step " + std::to_string(i));
                          if (i == c.until)
                              fault.reset();
                      }
                      found.expect(data()->getCoin() == 302, "the state in memory was lost");
                      found.expect(harness.countLogged("cannot be read now") <= 1,
                                   "the fault was reported more than once");
                      data()->setCoin(303);
                      data()->save();
                      found.expect(!data()->lastSaveFailed(), "the save after the fault failed");
                  }),
                  "");
        const eng::ValueMap saved = readSave();
        EXPECT_EQ(saved.size(), 71u);
        EXPECT_EQ(saved.count("_coin") ? saved.at("_coin").asInt() : -1, 303);
        EXPECT_FALSE(setAside());
    }
}

// A save while the state holds none of the file's (the gate open all the same) writes nothing
// over the file until a load has read it; the first save that can, reads it first.
TEST_F(SaveDescriptorsTest, ASaveBeforeTheFileWasEverReadWritesNothingOverIt) {
    writeReturningSave(555);
    DataManager::destroyInstance();
    EXPECT_EQ(inChild([&](Findings& found) {
                  data()->setTutorialState(35);
                  data()->setOpFlg(1);
                  {
                      testkit::DescriptorsHeld fault;
                      data()->load();
                      data()->save();
                      found.expect(data()->lastSaveFailed(), "the save did not say it failed");
                      found.expect(saveStands() && !setAside(), "the save was moved");
                  }
                  found.expect(
                      harness.countLogged("could not be read yet", eng::LogLevel::Warn) == 1,
                      "the refused write is not said");
                  data()->save();
                  found.expect(!data()->lastSaveFailed(), "the save after the fault failed");
                  found.expect(data()->getCoin() == 555, "the file's coins are not in play");
              }),
              "");
    EXPECT_EQ(readSave().at("_coin").asInt(), 555);
    EXPECT_EQ(readSave().size(), 71u);
    EXPECT_FALSE(setAside());
}

TEST_F(SaveDescriptorsTest, ALaunchUnderTheFaultWaitsForTheSaveInsteadOfAFirstRun) {
    writeReturningSave(777);
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    harness.stepSeconds(4);
    ASSERT_TRUE(harness.firstOf<GameScene>("/*"));
    ASSERT_EQ(data()->getCoin(), 777);
    // As a new process starts: no home scene, and the state of none.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    harness.stepFrames(1);
    DataManager::destroyInstance();

    EXPECT_EQ(inChild([&](Findings& found) {
                  testkit::DescriptorsHeld fault;
                  app->applicationDidFinishLaunching();
                  harness.stepSeconds(10);
                  found.expect(harness.firstOf<LoadingScene>("/*"), "the loading scene is gone");
                  found.expect(!harness.firstOf<TitleScene>("/*"), "a first run's title");
                  found.expect(data()->hasUnreadSave(), "the save counts as read");
                  found.expect(harness.countLogged("cannot be read now", eng::LogLevel::Warn) == 1,
                               "not reported once");
                  // A trip to the background meanwhile writes nothing over the save.
                  app->applicationDidEnterBackground();
                  app->applicationWillEnterForeground();

                  fault.release();
                  harness.stepSeconds(1.5);
                  found.expect(harness.firstOf<GameScene>("/*"), "no home scene once readable");
                  found.expect(data()->getCoin() == 777, "the save's coins are not in play");
              }),
              "");
    EXPECT_EQ(readSave().at("_coin").asInt(), 777);
    EXPECT_FALSE(setAside());
}

}  // namespace
