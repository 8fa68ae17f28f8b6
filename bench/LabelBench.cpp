// Text: the cost of retyping a label (the typing label resets a growing prefix 25 times a
// second) and of revealing its letters. Labels in a whole frame are in RenderBench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "TalkText.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/View.h"

namespace {

using bench::kFont;
using bench::kTalkLine;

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
    const std::vector<std::string> steps = prefixes(kTalkLine);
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
        label->setString(kTalkLine);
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

}  // namespace
