// Frame cost of the renderer: a busy home-screen-like frame of 200 sprites at 600 x 1024, drawn by
// the offscreen software renderer, and by the accelerated window renderer where a display exists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

const eng::Size kDesign(600, 1024);

// Pictures written once per run into a temporary asset root.
class BenchAssets {
public:
    BenchAssets() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvel-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
        eng::FileUtils::getInstance().setAssetRoot(dir_);
        eng::FileUtils::getInstance().setWritablePath(dir_);
        write("bg.png", 600, 1024, false);
        for (int i = 0; i < 4; ++i)
            write("s" + std::to_string(i) + ".png", 32 + 20 * i, 32 + 16 * i, true);
    }
    ~BenchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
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
        image.saveToFile(dir_ + name);
    }
    std::string dir_;
};

// An opaque background and 200 sprites of 32 to 92 pixels across the screen, drawn over each
// other in three z layers: one in ten rotated, one in ten scaled, one in four tinted, one in six
// faded.
eng::RefPtr<eng::Scene> busyScene() {
    static BenchAssets assets;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Sprite* bg = eng::Sprite::create("bg.png");
    bg->setPosition(300, 512);
    scene->addChild(bg);
    for (int i = 0; i < 200; ++i) {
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
    return scene;
}

void runFrames(benchmark::State& state, eng::View& view) {
    eng::RefPtr<eng::Scene> scene = busyScene();
    for (auto _ : state)
        view.getRenderer().renderFrame(scene.get(), eng::Color4B(0, 0, 0, 0));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrame200Sprites(benchmark::State& state) {
    auto view = eng::View::createOffscreen(kDesign);
    if (!view) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    runFrames(state, *view);
}
BENCHMARK(BM_SoftwareFrame200Sprites)->Unit(benchmark::kMillisecond);

void BM_WindowFrame200Sprites(benchmark::State& state) {
    auto view = eng::View::createWindow("sorvel bench", kDesign, kDesign);
    if (!view) {
        state.SkipWithError("no display");
        return;
    }
    runFrames(state, *view);
}
BENCHMARK(BM_WindowFrame200Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
