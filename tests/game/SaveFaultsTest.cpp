// A save onto a full file system and into a read-only directory: "save failed..." is reported,
// the last good file stays as it was, the home scene runs on, and a save once the fault is gone
// succeeds. The file systems come from tests/cli/save_faults.sh, which runs these tests in a
// mount namespace of their own: SORVEL_TEST_FULL_DISK is a small tmpfs, SORVEL_TEST_READ_ONLY a
// tmpfs that the test remounts read-only (a directory's mode bits do not stop root). Without
// them the tests skip.
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "GameScene.h"
#include "engine/Director.h"

namespace {

namespace fs = std::filesystem;

class SaveFaultsTest : public DataFixture {
protected:
    // The mount named by `variable`, emptied, as the writable directory; "" when not given.
    std::string useMount(const char* variable) {
        const char* dir = std::getenv(variable);
        if (!dir)
            return "";
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        eng::FileUtils::getInstance().setWritablePath(dir);
        return eng::FileUtils::getInstance().getWritablePath();
    }

    // A player past the tutorial on the home scene, with a good save of 300 coins.
    void playWithAGoodSave() {
        openSaveGate();
        data()->setCoin(300);
        data()->save();
        eng::Director::getInstance()->runWithScene(GameScene::createScene());
        harness.stepFrames(1);  // the login bonus saves too
        ASSERT_FALSE(data()->lastSaveFailed());
        goodSave = readFile();
    }

    // A save of 400 coins meets the fault: reported, the good file untouched, play goes on.
    void expectTheFailedSaveKeepsTheGoodFile() {
        harness.clearLog();
        data()->setCoin(400);
        data()->save();
        EXPECT_TRUE(data()->lastSaveFailed());
        EXPECT_TRUE(checkFailed("save failed...", "save"));
        EXPECT_EQ(readFile(), goodSave);
        EXPECT_EQ(temporaries(), 0u);

        harness.stepFrames(60);
        EXPECT_NE(harness.find(std::to_string(GameScene::kTagHeader)), nullptr)
            << "the home scene runs on";
        EXPECT_EQ(data()->getCoin(), 400) << "the state in memory stays";
    }

    void expectTheNextSaveSucceeds() {
        data()->save();
        EXPECT_FALSE(data()->lastSaveFailed());
        EXPECT_EQ(readSave().at("_coin").asInt(), 400);
    }

    std::string readFile() const {
        std::ifstream in(eng::FileUtils::getInstance().getWritablePath() + "data.plist",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    eng::ValueMap readSave() const {
        return eng::FileUtils::getInstance().getValueMapFromFile(
            eng::FileUtils::getInstance().getWritablePath() + "data.plist");
    }
    size_t temporaries() const {
        size_t n = 0;
        for (const auto& e :
             fs::directory_iterator(eng::FileUtils::getInstance().getWritablePath()))
            n += e.path().filename().string().rfind("data.plist.tmp", 0) == 0;
        return n;
    }

    std::string goodSave;
};

TEST_F(SaveFaultsTest, AFullFileSystem) {
    const std::string dir = useMount("SORVEL_TEST_FULL_DISK");
    if (dir.empty())
        GTEST_SKIP() << "needs the small tmpfs of tests/cli/save_faults.sh";
    playWithAGoodSave();

    // Fill what is left of the file system.
    const std::string filler = dir + "filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::vector<char> block(4096, 'f');
        while (out.write(block.data(), block.size()))
            out.flush();
    }
    expectTheFailedSaveKeepsTheGoodFile();
    EXPECT_TRUE(harness.logged("No space left on device", eng::LogLevel::Warn));

    fs::remove(filler);
    expectTheNextSaveSucceeds();
}

TEST_F(SaveFaultsTest, AReadOnlyDirectory) {
    const std::string dir = useMount("SORVEL_TEST_READ_ONLY");
    if (dir.empty())
        GTEST_SKIP() << "needs the tmpfs of tests/cli/save_faults.sh";
    playWithAGoodSave();

    ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    expectTheFailedSaveKeepsTheGoodFile();
    EXPECT_TRUE(harness.logged("Read-only file system", eng::LogLevel::Warn));
    data()->load();
    EXPECT_EQ(data()->getCoin(), 300) << "the good file still loads";

    ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT, nullptr), 0)
        << std::strerror(errno);
    data()->setCoin(400);
    expectTheNextSaveSucceeds();
}

}  // namespace
