// Shared pieces of the text and widget tests: a running scene to put nodes in, touches sent as
// the platform sends them, solid pictures, the demo face, and an offscreen frame to probe.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/View.h"

namespace uitest {

// The demo pack's face when the pack is built, else the Debian file it is copied from.
inline std::string fontPath() {
    const std::string packed = std::string(SORVEL_TEST_ASSETS) + "/fonts/lanobePOP.otf";
    if (eng::FileUtils::getInstance().isFileExist(packed))
        return packed;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

// A solid w x h rectangle, anchored at its centre.
inline eng::Sprite* solid(float w, float h, const eng::Color3B& color = eng::Color3B::WHITE) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setTextureRect(eng::Rect(0, 0, w, h));
    sprite->setColor(color);
    return sprite;
}

// The scene of SceneTest with the harness's writable directory as the asset root too (tests
// write their pictures there), touches sent as the platform sends them, and an offscreen frame
// to probe.
class SceneTest : public ::SceneTest {
protected:
    void SetUp() override {
        ::SceneTest::SetUp();
        eng::FileUtils::getInstance().setAssetRoot(dir.path());
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        screen.reset();
    }

    void press(const eng::Vec2& p, int id = 0) { harness.touchDown(p, id); }
    void move(const eng::Vec2& p, int id = 0) { harness.touchMove(p, id); }
    void release(const eng::Vec2& p, int id = 0) { harness.touchUp(p, id); }
    void tap(const eng::Vec2& p) { harness.tap(p); }
    // A press, moves in `steps` equal parts, and a release at `to`, all within one frame.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 4) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }
    void stepFrames(int frames) { harness.stepFrames(frames); }

    // Draws one frame offscreen and returns the design-area pixel at (x, y) (y up).
    eng::Color4B pixelAt(float x, float y) {
        if (!frameRead)
            renderFrame();
        return shot.getPixel(static_cast<int>(x), shot.getHeight() - 1 - static_cast<int>(y));
    }
    void renderFrame() {
        if (!screen) {
            screen = eng::View::createOffscreen(eng::Size(600, 1024));
            ASSERT_TRUE(screen);
            director()->setRenderer(&screen->getRenderer());
        }
        stepFrames(1);
        ASSERT_TRUE(screen->readFramePixels(shot));
        frameRead = true;
    }

    const testkit::TempDir& dir = harness.writable();
    std::unique_ptr<eng::View> screen;
    eng::Image shot;
    bool frameRead = false;
};

// Records touch events seen by a plain listener at the bottom of the scene.
class Floor {
public:
    explicit Floor(eng::Node* under) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++began;
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, under);
    }
    int began = 0;
};

}  // namespace uitest
