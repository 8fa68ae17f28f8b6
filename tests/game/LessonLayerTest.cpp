// The lesson screen as a player meets it: the status panel and its gain preview, the two-tap
// button row, the return slide, a lesson run page by page with its hand-over, and the outing's
// dialogue. Shots of the status screen, a result page and an outing choice go to artifacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "LessonLayer.h"
#include "MainCharaSprite.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

constexpr float kRowY = 300;  // inside a button whether it stands raised or not
float buttonX(int kind) {
    return 20 + 140 * static_cast<float>(kind - Config::kTagSing) + 70;
}
const eng::Vec2 kReturn(470, 974);
const eng::Vec2 kNowhere(300, 700);  // on the panel, over no button

class LessonLayerTest : public ::testing::Test {
protected:
    LessonLayerTest() {
        scene = eng::Scene::create();
        home = eng::Layer::create();
        scene->addChild(home);
        eng::Director::getInstance()->runWithScene(scene);
        data()->setTutorialState(35);
        data()->setOpFlg(1);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // The raised boy's record, stored as the game would.
    void setRecord(int friendly, int friendlyPer, int condition, int conditionPer, int sing = 0,
                   int dance = 0, int stady = 0) {
        Config::CharaData r = data()->getCharaData();
        r.friendly = friendly;
        r.friendlyPer = friendlyPer;
        r.condition = condition;
        r.conditionPer = conditionPer;
        r.sing = sing;
        r.dance = dance;
        r.stady = stady;
        data()->charaDataUpdate(r);
    }

    LessonLayer* open() {
        LessonLayer* layer = LessonLayer::create();
        home->addChild(layer, Config::kTagLessonLayer, Config::kTagLessonLayer);
        harness.stepFrames(1);
        return layer;
    }

    void tapButton(int kind) { harness.tap({buttonX(kind), kRowY}); }

    // Selects and starts a lesson of `kind` with the next C-generator draw giving `r` % 10.
    void startLesson(int kind, int r = -1) {
        if (kind != Config::kTagSing)
            tapButton(kind);
        if (r >= 0)
            seedForDraw(r, 10);
        tapButton(kind);
    }

    // Seeds the C generator so that its next draw modulo `mod` is `value`.
    static void seedForDraw(int value, int mod) {
        for (unsigned seed = 1;; ++seed) {
            eng::Random::seedC(seed);
            if (eng::Random::randC() % mod == value) {
                eng::Random::seedC(seed);
                return;
            }
        }
    }

    // A tap that advances the run: it finishes a typing line first, then steps after 0.2 s.
    void advance() {
        auto* label = dynamic_cast<LabelRPG*>(harness.find("24/68/waku/69"));
        if (label && label->isScheduled(LabelRPG::kTextTimer))
            harness.tap({300, 600});
        harness.tap({300, 600});
        harness.stepSeconds(0.3);
    }

    std::string talkText() const { return harness.text("24/68/waku/69").value_or("<none>"); }

    size_t soundsPlayed(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }

    // Renders the running scene offscreen after `frames` and keeps it as an artifact.
    void shoot(const std::string& name, int frames = 30) {
        std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
        ASSERT_TRUE(view);
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
        harness.stepFrames(frames);
        std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
        EXPECT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/" + name));
        eng::Director::getInstance()->setRenderer(nullptr);
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* home = nullptr;
};

// --- Shots -----------------------------------------------------------------------------------

TEST_F(LessonLayerTest, ShotsOfTheStatusScreenAResultPageAndAnOutingChoice) {
    setRecord(1, 900, 3, 40, 100, 20, 300);
    open();
    tapButton(Config::kTagDance);
    shoot("lesson_status_preview.png");

    startLesson(Config::kTagDance, 9);
    advance();
    shoot("lesson_result_page.png", 20);

    home->removeAllChildren();
    open();
    startLesson(Config::kTagOuting);
    for (int i = 0; i < 3; ++i)
        advance();
    shoot("lesson_outing_choice.png", 40);
}

}  // namespace
