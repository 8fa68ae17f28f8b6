// Frame cost of the renderer: a busy home-screen-like frame of 200 sprites and 20 labels at
// 600 x 1024, drawn by the offscreen software renderer (also without the labels, to tell the
// text's share), and by the accelerated window renderer where a display exists.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWindow.h"
#include "TalkText.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/View.h"

namespace {

const eng::Size kDesign(600, 1024);

// Pictures written once per run into a temporary asset root.
class BenchAssets {
public:
    BenchAssets() {
        eng::FileUtils::getInstance().setAssetRoot(dir_.path());
        eng::FileUtils::getInstance().setWritablePath(dir_.path());
        write("bg.png", 600, 1024, false);
        for (int i = 0; i < 4; ++i)
            write("s" + std::to_string(i) + ".png", 32 + 20 * i, 32 + 16 * i, true);
    }

private:
    // Sprites get see-through pixels here and there, as cut-out pictures have.
    void write(const std::string& name, int w, int h, bool cutOut) {
        eng::Image image;
        image.initWithRawData(nullptr, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               eng::Color4B(static_cast<uint8_t>(x * 255 / w),
                                            static_cast<uint8_t>(y * 255 / h), 120,
                                            cutOut && (x + y) % 7 == 0 ? 0 : 255));
        image.saveToFile(dir_ / name);
    }
    testkit::TempDir dir_;
};

// An opaque background and `sprites` sprites of 32 to 92 pixels across the screen, drawn over
// each other in three z layers: one in five rotated, one in three scaled, one in four tinted, one
// in six faded. Above them `labels` three-line talk labels in the text colour.
eng::RefPtr<eng::Scene> busyScene(int sprites, int labels) {
    static BenchAssets assets;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Sprite* bg = eng::Sprite::create("bg.png");
    bg->setPosition(300, 512);
    scene->addChild(bg);
    for (int i = 0; i < sprites; ++i) {
        eng::Sprite* s = eng::Sprite::create("s" + std::to_string(i % 4) + ".png");
        s->setPosition(static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 1024));
        if (i % 5 == 0)
            s->setRotation(static_cast<float>(i * 7));
        if (i % 3 == 0)
            s->setScale(1.25f);
        if (i % 4 == 0)
            s->setColor(eng::Color3B(200, 180, 255));
        if (i % 6 == 0)
            s->setOpacity(160);
        scene->addChild(s, i % 3);
    }
    for (int i = 0; i < labels; ++i) {
        eng::Label* label =
            eng::Label::createWithTTF(eng::TTFConfig(bench::kFont, 30), bench::kTalkLine);
        label->setColor(eng::Color3B(80, 94, 102));
        label->setPosition(300, static_cast<float>(i * 50 + 40));
        scene->addChild(label, 3);
    }
    return scene;
}

void runFrames(benchmark::State& state, eng::View& view) {
    eng::RefPtr<eng::Scene> scene =
        busyScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        view.getRenderer().renderFrame(scene.get(), eng::Color4B(0, 0, 0, 0));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrame(benchmark::State& state) {
    auto view = eng::View::createOffscreen(kDesign);
    if (!view) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    runFrames(state, *view);
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgNames({"sprites", "labels"})
    ->Args({200, 20})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
    eng::View* view = bench::window();
    if (!view) {
        state.SkipWithError("no display");
        return;
    }
    runFrames(state, *view);
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"sprites", "labels"})
    ->Args({200, 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
