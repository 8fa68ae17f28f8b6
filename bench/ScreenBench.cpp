// Whole screens of the game, one drawn frame each: the home screen with 15 toys and the chick, the
// shop with its list, the stage mid-play and a story page. Each screen is drawn by the offscreen
// software renderer, with the plain reference drawer (ReferenceDrawer.h) timed on the same frame
// in the same loop, so that their ratio sees the same machine; by SDL's own software renderer
// alone (the direct drawing path off); and by the window's accelerated renderer where a display
// exists. One frame of each screen stepped and drawn, the budget a frame has, closes the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ActionLayer.h"
#include "BenchWindow.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "OpeningScene.h"
#include "ReferenceDrawer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

const eng::Size kDesign(600, 1024);

enum class Output { Software, SdlAlone, Window };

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

using Clock = std::chrono::steady_clock;

void BM_Screen(benchmark::State& state, void (*open)(testkit::Harness&), Output output) {
    testkit::Harness harness;
    open(harness);
    eng::Scene* scene = harness.scene();
    std::unique_ptr<eng::View> offscreen;
    eng::View* view = nullptr;
    if (output == Output::Window) {
        view = bench::window();
    } else {
        offscreen = eng::View::createOffscreen(kDesign);
        view = offscreen.get();
    }
    if (!view) {
        state.SkipWithError(output == Output::Window ? "no display" : "no offscreen renderer");
        return;
    }
    eng::Renderer& renderer = view->getRenderer();
    renderer.setDirectDrawing(output != Output::SdlAlone);
    const eng::Color4B noOverlay(0, 0, 0, 0);
    if (output != Output::Software) {
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            renderer.renderFrame(scene, noOverlay);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        return;
    }
    // Each software frame is followed by the reference's frame of the same scene.
    bench::ReferenceDrawer reference(kDesign);
    Clock::duration software{}, referenceTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        renderer.renderFrame(scene, noOverlay);
        const Clock::time_point drawn = Clock::now();
        reference.renderFrame(scene, noOverlay);
        referenceTime += Clock::now() - drawn;
        software += drawn - start;
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }
    const double referenceMs = std::chrono::duration<double, std::milli>(referenceTime).count();
    state.counters["reference_ms"] = referenceMs / static_cast<double>(state.iterations());
    state.counters["vs_reference"] =
        std::chrono::duration<double, std::milli>(software).count() / referenceMs;
    const bench::ReferenceDrawer::Census& census = reference.census();
    state.counters["upright"] = census.upright;
    state.counters["mapped"] = census.mapped;
    state.counters["rects"] = census.rectangles;
    state.counters["triangles"] = census.triangles;
}

#define SORVEL_SCREEN(name, open)                                          \
    BENCHMARK_CAPTURE(BM_Screen, name##_software, open, Output::Software)  \
        ->UseManualTime()                                                  \
        ->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_CAPTURE(BM_Screen, name##_sdl_alone, open, Output::SdlAlone) \
        ->UseManualTime()                                                  \
        ->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_CAPTURE(BM_Screen, name##_window, open, Output::Window)      \
        ->UseManualTime()                                                  \
        ->Unit(benchmark::kMillisecond);

SORVEL_SCREEN(home, openHome)
SORVEL_SCREEN(shop, openShop)
SORVEL_SCREEN(stage, openStage)
SORVEL_SCREEN(story, openStory)

// A whole frame as the game runs it: the scheduler, the actions and the screens' updates, then the
// software renderer's drawing. 300 frames (10 s) keep the stage inside its play time.
void BM_ScreenFrame(benchmark::State& state, void (*open)(testkit::Harness&)) {
    testkit::Harness harness;
    open(harness);
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(kDesign);
    if (!view) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    for (auto _ : state)
        harness.stepFrames(1);
    eng::Director::getInstance()->setRenderer(nullptr);
}
BENCHMARK_CAPTURE(BM_ScreenFrame, home, openHome)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, shop, openShop)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, stage, openStage)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, story, openStory)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
