// Shared pieces of the text and widget tests: a running scene to put nodes in, touches sent as
// the platform sends them, solid pictures, the demo face, and an offscreen frame to probe.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A running scene with one root layer; the director is torn down after each test.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setAssetRoot(dir.path());
        eng::FileUtils::getInstance().setWritablePath(dir.path());
        scene = eng::Scene::create();
        root = eng::Layer::create();
        scene->addChild(root);
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::getInstance()->setRenderer(nullptr);
        view.reset();
        eng::Director::getInstance()->reset();
    }

    eng::EventDispatcher& input() { return eng::Director::getInstance()->getEventDispatcher(); }
    void press(const eng::Vec2& p, int id = 0) { input().handleTouchBegan(id, p); }
    void move(const eng::Vec2& p, int id = 0) { input().handleTouchMoved(id, p); }
    void release(const eng::Vec2& p, int id = 0) { input().handleTouchEnded(id, p); }
    void tap(const eng::Vec2& p) {
        press(p);
        release(p);
    }
    // A press, moves in `steps` equal parts, and a release at `to`.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 4) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }
    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance()->stepFrame(1.f / 30);
    }

    // Draws one frame offscreen and returns the design-area pixel at (x, y) (y up).
    eng::Color4B pixelAt(float x, float y) {
        if (!frameRead)
            renderFrame();
        return frame.getPixel(static_cast<int>(x), frame.getHeight() - 1 - static_cast<int>(y));
    }
    void renderFrame() {
        if (!view) {
            view = eng::View::createOffscreen(eng::Size(600, 1024));
            ASSERT_TRUE(view);
            eng::Director::getInstance()->setRenderer(&view->getRenderer());
        }
        stepFrames(1);
        ASSERT_TRUE(view->readFramePixels(frame));
        frameRead = true;
    }

    TempDir dir;
    eng::Scene* scene = nullptr;
    eng::Layer* root = nullptr;
    std::unique_ptr<eng::View> view;
    eng::Image frame;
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
