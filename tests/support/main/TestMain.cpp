// The test binaries' main: every test starts from the state a fresh process has, so a binary
// passes when run whole as well as one test per process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "DorvAdManager.h"
#include "Quibmanager.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace {

class FreshState : public ::testing::EmptyTestEventListener {
public:
    FreshState() {
        char buf[4096];
        if (::getcwd(buf, sizeof buf))
            directory_ = buf;
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        // A test that changed directory may have left one that is gone since.
        if (!directory_.empty() && ::chdir(directory_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << directory_;
        eng::Director::getInstance()->reset();
        eng::Clock::useSystemClock();
        eng::FileUtils::getInstance().reset();
        eng::Settings::getInstance().reload();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        eng::Audio::useBackend(nullptr);
        DataManager::destroyInstance();
        DorvAdManager::destroyInstance();
        AudioManager::destroyInstance();
        Quibmanager::destroyInstance();
    }

private:
    std::string directory_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState());
    return RUN_ALL_TESTS();
}
