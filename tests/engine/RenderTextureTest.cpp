// Render textures: the running scene plus extra nodes drawn offscreen and saved, with the
// completion reported on the main thread.
#include "engine/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "RenderTestKit.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/Sprite.h"

using namespace eng;
using namespace rendertest;

namespace {

// Draws the running scene and a logo into an offscreen target, then checks its pixels, the saved
// file and the moment the completion callback runs. The fixture starts an all-blue scene; shoot()
// draws it with a red logo on top, so a pixel's colour tells which node covered it. Saving writes
// the file at once, while the callback waits in a queue until the Director steps a frame.
class RenderToTexture : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid("bg.png", 600, 1024, kBlue);
        writeSolid("logo.png", 100, 40, kRed);
        Sprite* bg = Sprite::create("bg.png");
        bg->setPosition(300, 512);
        scene->addChild(bg);
        Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override {
        // The Director is shared by all tests, while the view and its renderer die with this
        // fixture, so the pointer is cleared while they still exist.
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->reset();
    }

    // The screenshot steps: the scene, then a logo at the bottom centre.
    RefPtr<RenderTexture> shoot() {
        Size win = Director::getInstance()->getWinSize();
        RefPtr<RenderTexture> target =
            RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        EXPECT_TRUE(target);
        target->setPosition(win.width / 2, win.height / 2);
        RefPtr<Sprite> logo = Sprite::create("logo.png");
        target->begin();
        // Half of the logo's 40 points puts its bottom edge at y 0; it covers x 250 to 350 and y 0
        // to 40.
        logo->setPosition(win.width / 2, logo->getContentSize().height / 2);
        target->visit(scene.get());
        // The logo is not a child of the scene, so it needs its own visit, and coming second puts
        // it on top.
        target->visit(logo.get());
        target->end();
        return target;
    }
};

TEST_F(RenderToTexture, DrawsTheSceneAndTheExtraNodeWithOrWithoutAnAttachedRenderer) {
    for (bool attached : {false, true}) {
        Director::getInstance()->setRenderer(attached ? &view->getRenderer() : nullptr);
        RefPtr<RenderTexture> target = shoot();
        const Image& image = target->getImage();
        ASSERT_EQ(image.getWidth(), 600) << attached;
        ASSERT_EQ(image.getHeight(), 1024) << attached;
        EXPECT_EQ(image.getPixel(300, 100), kBlue) << attached;
        EXPECT_EQ(image.getPixel(300, 1004), kRed) << attached;  // 20 px above the bottom
        // Ten pixels left of the logo's edge at 250, so the background must still show.
        EXPECT_EQ(image.getPixel(240, 1004), kBlue) << attached;
    }
}

TEST_F(RenderToTexture, UsingTheWindowRendererLeavesItsFramesAlone) {
    Director::getInstance()->setRenderer(&view->getRenderer());
    Director::getInstance()->stepFrame(1.f / 30);
    shoot();
    // The last frame is untouched: no logo drawn into it.
    ASSERT_TRUE(view->readFramePixels(frame));
    // at() flips y and reads row 1024 - 1 - 20 = 1003, where a leaked logo would be red.
    EXPECT_EQ(at(300, 20), kBlue);
    EXPECT_EQ(at(300, 500), kBlue);
}

TEST_F(RenderToTexture, SavedFileIsReportedOnTheMainThreadAtTheNextFrame) {
    RefPtr<RenderTexture> target = shoot();
    std::string reported;
    int calls = 0;
    ASSERT_TRUE(
        target->saveToFile("screenshot.jpg", [&](RenderTexture* t, const std::string& path) {
            EXPECT_EQ(t, target.get());
            reported = path;
            ++calls;
        }));
    // The file already exists here, yet the callback has not run: it needs a frame step.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot.jpg"));
    Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, dir / "screenshot.jpg");

    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir / "screenshot.jpg"));
    // JPEG is lossy, so each channel may be off by up to 8.
    EXPECT_PRED3(near, back.getPixel(300, 100), kBlue, 8);
    EXPECT_PRED3(near, back.getPixel(300, 1004), kRed, 8);
}

TEST_F(RenderToTexture, CallbackKeepsTheTargetAliveUntilItRuns) {
    std::string reported;
    {
        // The block drops the test's own reference before the callback runs; `reported` stays
        // outside it because the callback writes there later.
        RefPtr<RenderTexture> target = shoot();
        ASSERT_TRUE(target->saveToFile("shot.png", [&](RenderTexture* t, const std::string& path) {
            EXPECT_EQ(t->getImage().getWidth(), 600);
            reported = path;
        }));
    }
    Director::getInstance()->stepFrame(1.f / 30);  // drains the pool, then the queue runs
    Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_EQ(reported, dir / "shot.png");
}

TEST_F(RenderToTexture, FailedJpegSaveIsReportedAndNeverCallsBack) {
    RefPtr<RenderTexture> target = shoot();
    testkit::LogCapture log;
    bool called = false;
    EXPECT_FALSE(target->saveToFile("no/such/folder/screenshot.jpg",
                                    [&](RenderTexture*, const std::string&) { called = true; }));
    EXPECT_TRUE(log.contains("screenshot.jpg", LogLevel::Warn));
    // A callback queued by mistake would only show up after a frame, so one is stepped before
    // checking.
    Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_FALSE(called);
    EXPECT_EQ(MainThreadQueue::pendingCount(), 0u);
}

TEST_F(RenderToTexture, SavingBeforeAnythingWasDrawnFails) {
    RefPtr<RenderTexture> target = RenderTexture::create(60, 40);
    testkit::LogCapture log;
    EXPECT_FALSE(target->saveToFile("empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace
