// Text: the cost of retyping a label (the typing label resets a growing prefix 25 times a
// second), of revealing its letters, and of a software-rendered frame full of pictures and text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/View.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// A talk-window line: three lines of Chinese with a name and punctuation.
const std::string kLine = "哥哥，今天也要\n一起努力练习哦！\n我会加油的，Sorvel！";

std::vector<std::string> prefixes(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i - 1]);
        const bool ends = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (ends && byte != 0)
            out.push_back(text.substr(0, i));
    }
    return out;
}

// One typing tick: the next prefix laid out, composed and drawn.
void BM_LabelRetypePrefix(benchmark::State& state) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    if (!view) {
        state.SkipWithError("no offscreen view");
        return;
    }
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), "");
    label->retain();
    label->setLineSpacing(15);
    label->setPosition(300, 500);
    const std::vector<std::string> steps = prefixes(kLine);
    size_t i = 0;
    for (auto _ : state) {
        label->setString(steps[i]);
        view->getRenderer().visit(label);
        i = (i + 1) % steps.size();
    }
    label->release();
}
BENCHMARK(BM_LabelRetypePrefix);

void BM_LabelRevealAllLetters(benchmark::State& state) {
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), "");
    label->retain();
    for (auto _ : state) {
        label->setString(kLine);
        label->setOpacity(0);
        for (int k = 0; k < label->getStringLength(); ++k) {
            if (eng::Sprite* letter = label->getLetter(k))
                letter->setOpacity(255);
        }
        label->setString("");
    }
    label->release();
}
BENCHMARK(BM_LabelRevealAllLetters);

// Sprites of 64 x 64 and three-line labels on the 600 x 1024 offscreen target.
void BM_SoftwareFrameWithLabels(benchmark::State& state) {
    const auto sprites = static_cast<int>(state.range(0));
    const auto labels = static_cast<int>(state.range(1));
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    if (!view) {
        state.SkipWithError("no offscreen view");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->retain();
    for (int i = 0; i < sprites; ++i) {
        eng::Sprite* sprite = eng::Sprite::create();
        sprite->setTextureRect(eng::Rect(0, 0, 64, 64));
        sprite->setColor(eng::Color3B(static_cast<uint8_t>(i), 120, 200));
        sprite->setOpacity(200);
        sprite->setPosition(static_cast<float>(i % 10 * 60 + 30),
                            static_cast<float>(i / 10 * 50 + 30));
        scene->addChild(sprite);
    }
    for (int i = 0; i < labels; ++i) {
        eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), kLine);
        label->setColor(eng::Color3B(80, 94, 102));
        label->setPosition(300, static_cast<float>(i * 50 + 40));
        scene->addChild(label);
    }
    eng::Renderer& renderer = view->getRenderer();
    for (auto _ : state)
        renderer.renderFrame(scene, eng::Color4B(0, 0, 0, 0));
    scene->release();
}
BENCHMARK(BM_SoftwareFrameWithLabels)
    ->ArgNames({"sprites", "labels"})
    ->Args({200, 20})
    ->Args({200, 0})
    ->Args({0, 20})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
