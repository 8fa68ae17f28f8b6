// Whole screens of the game, one drawn frame each: the home screen with 15 toys and the chick, the
// shop with its list, the stage mid-play and a story page. Each screen is drawn by the offscreen
// software renderer, by SDL's own software renderer alone (the direct drawing path off), by the
// window's accelerated renderer where a display exists, and set against the memory floor: the
// frame's pixels copied once per layer of overdraw. One frame step (logic only) of the home
// screen and of the stage closes the file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionLayer.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "OpeningScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

const eng::Size kDesign(600, 1024);

// Adds up the screen area every primitive of a frame covers, without drawing.
class AreaCounter : public eng::Renderer {
public:
    void renderFrame(eng::Node* scene, const eng::Color4B&) override {
        area = 0;
        visit(scene);
    }
    void drawTexture(const eng::Texture2D&, const eng::Rect&, const eng::Rect& dest,
                     const eng::AffineTransform& toWorld, const eng::Color4B&, bool,
                     bool) override {
        add(toWorld.applyToRect(dest));
    }
    void drawSolidRect(const eng::Rect& rect, const eng::AffineTransform& toWorld,
                       const eng::Color4B&) override {
        add(toWorld.applyToRect(rect));
    }
    void drawTriangles(const eng::Texture2D*, const eng::Vertex* v, size_t count,
                       const eng::AffineTransform& toWorld) override {
        for (size_t i = 0; i + 2 < count; i += 3) {
            const eng::Vec2 a = toWorld.apply(v[i].position), b = toWorld.apply(v[i + 1].position),
                            c = toWorld.apply(v[i + 2].position);
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
    }
    double area = 0;

private:
    void add(const eng::Rect& r) {
        const double w = std::min<double>(r.getMaxX(), kDesign.width) - std::max(0.f, r.getMinX());
        const double h = std::min<double>(r.getMaxY(), kDesign.height) - std::max(0.f, r.getMinY());
        if (w > 0 && h > 0)
            area += w * h;
    }
};

enum class Output { Software, SdlAlone, Window, Floor };

// A returning player past the tutorial: the room holds 15 toys.
void returningPlayer(testkit::Harness& harness) {
    eng::FileUtils::getInstance().writeValueMapToFile(
        {{"_opFlg", eng::Value(1)},
         {"_tutorialState", eng::Value(35)},
         {"_coin", eng::Value(1200)},
         {"_toyNum", eng::Value(15)},
         {"_lastLoginBonusTime", eng::Value(DataManager::today())}},
        harness.writableDir() + "data.plist");
    DataManager::getInstance()->load();
    DataManager::getInstance()->setRestToyFlg(true);
}

// Each screen brought to the moment measured.
void openHome(testkit::Harness& harness) {
    returningPlayer(harness);
    eng::Director::getInstance()->runWithScene(GameScene::createScene());
    // The chick calls every 150 s of the clock; wait for it in the room.
    for (int i = 0; i < 160 * 30; ++i) {
        harness.stepFrames(1);
        GameScene* home = harness.firstOf<GameScene>("/*");
        if (home && home->getChildByTag(GameScene::kTagChick))
            break;
    }
    harness.stepSeconds(1.0);
}

void openShop(testkit::Harness& harness) {
    returningPlayer(harness);
    eng::Director::getInstance()->runWithScene(GameScene::createScene());
    harness.stepFrames(2);
    harness.firstOf<GameScene>("/*")->showShopWindow();
    harness.stepSeconds(0.5);
}

void openStage(testkit::Harness& harness) {
    returningPlayer(harness);
    eng::Director::getInstance()->runWithScene(ActionLayer::createScene());
    harness.stepSeconds(1.0);
    harness.tap(eng::Vec2(545, 912));  // the how-to's close button
    harness.stepFrames(2);
    harness.tap(eng::Vec2(300, 512));  // start
    harness.stepSeconds(3.0);
}

void openStory(testkit::Harness& harness) {
    eng::Director::getInstance()->runWithScene(OpeningScene::createScene());
    harness.stepSeconds(4.0);
}

void BM_Screen(benchmark::State& state, void (*open)(testkit::Harness&), Output output) {
    testkit::Harness harness;
    open(harness);
    eng::Scene* scene = harness.scene();
    if (output == Output::Floor) {
        AreaCounter counter;
        counter.renderFrame(scene, eng::Color4B());
        const double layers = counter.area / (kDesign.width * kDesign.height);
        const int copies = std::max(1, static_cast<int>(std::ceil(layers)));
        const size_t bytes = static_cast<size_t>(kDesign.width * kDesign.height) * 4;
        std::vector<unsigned char> from(bytes, 1), to(bytes);
        for (auto _ : state) {
            for (int i = 0; i < copies; ++i) {
                std::memcpy(to.data(), from.data(), bytes);
                benchmark::ClobberMemory();
            }
        }
        state.counters["overdraw"] = layers;
        return;
    }
    std::unique_ptr<eng::View> view =
        output == Output::Window ? eng::View::createWindow("sorvel bench", kDesign, kDesign)
                                 : eng::View::createOffscreen(kDesign);
    if (!view) {
        state.SkipWithError(output == Output::Window ? "no display" : "no offscreen renderer");
        return;
    }
    view->getRenderer().setDirectDrawing(output != Output::SdlAlone);
    for (auto _ : state)
        view->getRenderer().renderFrame(scene, eng::Color4B(0, 0, 0, 0));
}

#define SORVEL_SCREEN(name, open)                                          \
    BENCHMARK_CAPTURE(BM_Screen, name##_software, open, Output::Software)  \
        ->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_CAPTURE(BM_Screen, name##_sdl_alone, open, Output::SdlAlone) \
        ->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_CAPTURE(BM_Screen, name##_memory_floor, open, Output::Floor) \
        ->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_CAPTURE(BM_Screen, name##_window, open, Output::Window)      \
        ->Unit(benchmark::kMillisecond);

SORVEL_SCREEN(home, openHome)
SORVEL_SCREEN(shop, openShop)
SORVEL_SCREEN(stage, openStage)
SORVEL_SCREEN(story, openStory)

// The frame loop alone: no renderer is set, so a step runs the scheduler, the actions and the
// screens' updates. 300 frames (10 s) keep the stage inside its play time.
void BM_ScreenStep(benchmark::State& state, void (*open)(testkit::Harness&)) {
    testkit::Harness harness;
    open(harness);
    for (auto _ : state)
        harness.stepFrames(1);
}
BENCHMARK_CAPTURE(BM_ScreenStep, home, openHome)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenStep, stage, openStage)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
