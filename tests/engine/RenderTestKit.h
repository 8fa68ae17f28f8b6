// Shared pieces of the rendering tests: a temporary asset and writable directory, pictures made
// on the spot, and an offscreen view whose frames are probed in design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Pictures.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/View.h"

namespace eng {
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace eng

namespace rendertest {

constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kBlue{0, 0, 255, 255};
constexpr eng::Color4B kYellow{255, 255, 0, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};
constexpr eng::Color4B kGrey{128, 128, 128, 255};
constexpr eng::Color4B kBlack{0, 0, 0, 255};

// True when every channel is within `tolerance`.
inline bool near(const eng::Color4B& a, const eng::Color4B& b, int tolerance = 2) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setAssetRoot(dir.path());
        eng::FileUtils::getInstance().setWritablePath(dir.path());
        eng::Director::getInstance()->setDesignResolutionSize(600, 1024);  // as a program sets it
        view = eng::View::createOffscreen(eng::Size(600, 1024));
        ASSERT_TRUE(view);
        scene = eng::Scene::create();
        ASSERT_TRUE(scene);
    }

    // Writes a `w` x `h` PNG named `name` under the asset root; `pixel(x, y)` gives each pixel,
    // y counted from the picture's top.
    void writePicture(const std::string& name, int w, int h,
                      const std::function<eng::Color4B(int, int)>& pixel) const {
        ASSERT_TRUE(testkit::writePicture(dir / name, w, h, pixel));
    }
    void writeSolid(const std::string& name, int w, int h, const eng::Color4B& c) const {
        ASSERT_TRUE(testkit::writeSolidPicture(dir / name, w, h, c));
    }

    // Draws the scene offscreen and returns the design area's pixels. With RENDER_DUMP=DIR set,
    // each frame is also written to DIR/<test name>.png to look at.
    const eng::Image& render() {
        view->getRenderer().renderFrame(scene.get(), eng::Color4B(0, 0, 0, 0));
        EXPECT_TRUE(view->readFramePixels(frame));
        if (const char* dump = std::getenv("RENDER_DUMP")) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            frame.saveToFile(std::string(dump) + "/" + name + ".png");
        }
        return frame;
    }
    // The pixel covering the design point (x, y), y up.
    eng::Color4B at(float x, float y) const {
        return frame.getPixel(static_cast<int>(x), frame.getHeight() - 1 - static_cast<int>(y));
    }

    testkit::TempDir dir;
    std::unique_ptr<eng::View> view;
    eng::RefPtr<eng::Scene> scene;
    eng::Image frame;
};

}  // namespace rendertest
