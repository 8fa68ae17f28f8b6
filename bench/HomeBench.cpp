// The start-up's load step (83 sound preloads over the real sound backend, the save file read,
// the toys that dropped while away) and one drawn frame of the full home screen (room, boy,
// header, footer and 15 toys) in the offscreen software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LoadingScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

// A returning player, away for an hour.
void writeReturningSave(const std::string& dir) {
    eng::FileUtils::getInstance().writeValueMapToFile(
        {{"_opFlg", eng::Value(1)},
         {"_tutorialState", eng::Value(35)},
         {"_lastLoginBonusTime", eng::Value(DataManager::today())},
         {"_endTime", eng::Value(eng::Clock::now() - 3600)},
         {"_charaGetItemNum0", eng::Value(3)}},
        dir + "data.plist");
}

// The loading scene from its start through its load step, which runs in the second frame. The
// effects are unloaded between runs so that each run decodes them all again.
void BM_LoadStep(benchmark::State& state) {
    testkit::BootOptions options;
    options.recordAudio = false;  // the real backend (SDL's dummy driver without a device)
    testkit::Harness harness(options);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        AudioManager::getInstance()->unloadSe();
        AudioManager::getInstance()->unloadVoice();
        writeReturningSave(harness.writableDir());
        director->reset();
        state.ResumeTiming();
        director->runWithScene(LoadingScene::createScene());
        harness.stepFrames(2);
    }
}
BENCHMARK(BM_LoadStep)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HomeFrame(benchmark::State& state) {
    testkit::Harness harness;
    writeReturningSave(harness.writableDir());
    DataManager::getInstance()->load();
    auto view = eng::View::createOffscreen(eng::Size(600, 1024));
    if (!view) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(GameScene::createScene());
    harness.stepFrames(1);
    eng::Scene* scene = director->getRunningScene();
    GameScene* home = harness.firstOf<GameScene>("/*");
    // Fifteen toy pictures where toys lie in the room.
    for (int i = 0; i < GameScene::kToySlots; ++i) {
        eng::Sprite* toy = eng::Sprite::create(eng::format("img/toy%02d_1.png", i % 9 + 1));
        toy->setPosition(static_cast<float>(40 + (i * 97) % 520),
                         static_cast<float>(240 + (i * 61) % 340));
        home->addChild(toy, GameScene::kTagToy, GameScene::kTagToy);
    }
    for (auto _ : state)
        view->getRenderer().renderFrame(scene, eng::Color4B(0, 0, 0, 0));
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
