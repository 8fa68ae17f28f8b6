// Random play: a fresh game played by a seeded stream of taps, drags, Java codes, scene replaces
// and trips to the background, checking the save data's bounds after every action and allowing
// no error-level log line. SORVEL_RANDOM_PLAY_ACTIONS sets the length (the long ctest entry
// plays 10,000 actions), SORVEL_RANDOM_PLAY_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ActionLayer.h"
#include "Config.h"
#include "DataManager.h"
#include "DummyScene.h"
#include "GameScene.h"
#include "Harness.h"
#include "OpeningScene.h"
#include "Quibmanager.h"
#include "SelectScene.h"
#include "TitleScene.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/StringFormat.h"
#include "engine/Widget.h"

namespace {

constexpr int kCharaCount = 3;
constexpr int kItemCap = 9;
constexpr int kToyCap = 15;

// Every bound the save data keeps; the first one broken, or "" when all hold.
std::string brokenInvariant(DataManager* data, eng::Scene* scene) {
    if (data->getCoin() < 0)
        return eng::format("coins %d", data->getCoin());
    if (data->getLessonNum() < 0 || data->getLessonNum() > 3)
        return eng::format("stamina %d", data->getLessonNum());
    if (data->getNadeNum() < 0 || data->getNadeNum() > 5)
        return eng::format("strokes %d", data->getNadeNum());
    if (data->getTutorialState() < 0 || data->getTutorialState() > 35)
        return eng::format("tutorial state %d", data->getTutorialState());
    for (int i = 0; i < kCharaCount; ++i) {
        const Config::CharaData c = data->getCharaData(i);
        if (c.friendly < 0 || c.friendly > 5)
            return eng::format("boy %d friendship level %d", i, c.friendly);
        if (c.friendlyPer < 0 || c.friendlyPer > DataManager::getFriendlyPerPt(c.friendly))
            return eng::format("boy %d friendship points %d at level %d", i, c.friendlyPer,
                               c.friendly);
        if (c.condition < 1 || c.condition > 4 || c.conditionPer < 0 || c.conditionPer > 100)
            return eng::format("boy %d mood %d/%d", i, c.condition, c.conditionPer);
        for (int stat : {c.sing, c.dance, c.stady}) {
            if (stat < 0 || stat > 3000)
                return eng::format("boy %d stat %d", i, stat);
        }
    }
    for (Config::GameItem item :
         {Config::kItemToyFever, Config::kItemHandFever, Config::kItemConditionKeep}) {
        if (data->haveItem(item) < 0 || data->haveItem(item) > kItemCap)
            return eng::format("item %d count %d", item, data->haveItem(item));
    }
    if (data->getToyNum() < 0 || data->getToyNum() > kToyCap)
        return eng::format("toy count %d", data->getToyNum());
    if (scene) {
        for (eng::Node* layer : scene->getChildren()) {
            if (auto* home = dynamic_cast<GameScene*>(layer)) {
                size_t toys = 0;
                for (eng::Node* child : home->getChildren())
                    toys += child->getTag() == GameScene::kTagToy;
                if (toys > kToyCap)
                    return eng::format("%zu toys in the room", toys);
            }
        }
    }
    return "";
}

// What the player sees: the running scene's own layer and the screens and popups open on it.
std::string screenName(eng::Scene* scene) {
    if (!scene || scene->getChildren().empty())
        return "none";
    std::string name = "other";
    for (eng::Node* root : scene->getChildren()) {
        const char* kind = dynamic_cast<GameScene*>(root)      ? "home"
                           : dynamic_cast<TitleScene*>(root)   ? "title"
                           : dynamic_cast<OpeningScene*>(root) ? "opening"
                           : dynamic_cast<SelectScene*>(root)  ? "select"
                           : dynamic_cast<ActionLayer*>(root)  ? "stage"
                           : dynamic_cast<DummyScene*>(root)   ? "dummy"
                                                               : nullptr;
        if (kind) {
            name = kind;
            break;
        }
    }
    for (int tag : {Config::kTagLessonLayer, Config::kTagShopLayer, Config::kTagAlbumLayer,
                    Config::kTagShutterLayer, Config::kTagTutorialLayer, Config::kTagSmallLayer,
                    Config::kTagSmallLayerSub, Config::kTagTalkLayer, Config::kTagScenarioLayer,
                    GameScene::kTagSettingLayer}) {
        for (eng::Node* layer : scene->getChildren()) {
            if (layer->getChildByTag(tag)) {
                name += eng::format("+%d", tag);
                break;
            }
        }
    }
    return name;
}

// A node that takes a tap now: an enabled item of a visible, enabled menu, or a widget that
// takes touches.
bool tappable(eng::Node* node) {
    if (!node->isVisibleInTree())
        return false;
    if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
        auto* menu = dynamic_cast<eng::Menu*>(item->getParent());
        return item->isEnabled() && (!menu || menu->isEnabled());
    }
    if (auto* widget = dynamic_cast<eng::Widget*>(node))
        return widget->isTouchEnabled() && widget->isEnabled();
    return false;
}

void collectTappable(eng::Node* node, std::vector<eng::Node*>& out) {
    if (!node->isVisible())
        return;
    if (tappable(node))
        out.push_back(node);
    for (eng::Node* child : node->getChildren())
        collectTappable(child, out);
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    const eng::Vec2 mid(box.getMidX(), box.getMidY());
    return parent ? parent->getNodeToWorldTransform().apply(mid) : mid;
}

class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed, const testkit::BootOptions& boot = {})
        : harness(boot), seed_(seed), rng_(seed) {}
    unsigned seed() const { return seed_; }

    void launch() {
        app_.reset(eng::createApplicationDelegate());
        app_->initGLContextAttrs();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }

    // One action, then a few frames for it to play out. Returns a description for the failure
    // message.
    std::string act() {
        const int roll = pick(0, 99);
        std::string what;
        if (roll < 40) {
            what = tapSomething();
        } else if (roll < 65) {
            const eng::Vec2 at = randomPoint();
            harness.tap(at);
            what = eng::format("tap (%.0f, %.0f)", at.x, at.y);
        } else if (roll < 78) {
            const eng::Vec2 from = randomPoint(), to = randomPoint();
            drag(from, to, pick(1, 12));
            what = eng::format("drag (%.0f, %.0f)-(%.0f, %.0f)", from.x, from.y, to.x, to.y);
        } else if (roll < 88) {
            const int frames = pick(10, 150);
            stepFrames(frames);
            what = eng::format("wait %d frames", frames);
        } else if (roll < 95) {
            static const int kCodes[] = {1, 2, 3, 4, 5, 51, 97, 98, 99, 100, 0, -7, 6, 1000};
            const int code = kCodes[pick(0, static_cast<int>(std::size(kCodes)) - 1)];
            Quibmanager::getInstance()->JavaCallBack(code);
            what = eng::format("java code %d", code);
        } else if (roll < 98) {
            what = replaceScene();
        } else {
            app_->applicationDidEnterBackground();
            stepFrames(pick(0, 3));
            app_->applicationWillEnterForeground();
            what = "background and foreground";
        }
        stepFrames(pick(1, 8));
        visited_.insert(screenName(harness.scene()));
        return what;
    }

    const std::set<std::string>& visited() const { return visited_; }
    // The tutorial began: a home scene ran its first step.
    bool metTheTutorial() const { return metTutorial_; }
    // How the tutorial's start went wrong, or "".
    const std::string& tutorialFault() const { return tutorialFault_; }

    testkit::Harness harness;

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    eng::Vec2 randomPoint() {
        return eng::Vec2(static_cast<float>(pick(0, 599)), static_cast<float>(pick(0, 1023)));
    }

    // Frame by frame, watching each for the tutorial's start: a scene changes mid-action.
    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.stepFrames(1);
            watchTheTutorial();
        }
    }
    // As the harness drags, one move per frame.
    void drag(eng::Vec2 from, eng::Vec2 to, int frames) {
        harness.touchDown(from);
        for (int i = 1; i <= frames; ++i) {
            stepFrames(1);
            harness.touchMove(from + (to - from) * (static_cast<float>(i) / frames));
        }
        harness.touchUp(to);
    }
    // A home scene built before the tutorial began runs its first step at once, on its overlay.
    void watchTheTutorial() {
        const int state = DataManager::getInstance()->getTutorialState();
        GameScene* home = harness.firstOf<GameScene>("/*");
        std::string fault;
        if (home && state == 0)
            fault = "a home scene runs before the tutorial began";
        if (lastState_ == 0 && state > 0)
            metTutorial_ = overlayDue_ = true;
        // A fade holds the new home scene out of the tree until it runs.
        if (overlayDue_ && home) {
            overlayDue_ = false;
            if (!home->getChildByTag(Config::kTagTutorialLayer))
                fault = "the tutorial began without its overlay";
        }
        if (tutorialFault_.empty())
            tutorialFault_ = fault;
        lastState_ = state;
    }

    // A tappable node, most often one this screen has not had tapped yet.
    std::string tapSomething() {
        std::vector<eng::Node*> nodes;
        if (eng::Scene* scene = harness.scene())
            collectTappable(scene, nodes);
        if (nodes.empty()) {
            stepFrames(1);
            return "nothing to tap";
        }
        const std::string screen = screenName(harness.scene());
        auto keyOf = [&](eng::Node* node) {
            const eng::Vec2 at = centreOf(node);
            return eng::format("%s|%d|%s|%d,%d", screen.c_str(), node->getTag(),
                               node->getName().c_str(), static_cast<int>(at.x) / 10,
                               static_cast<int>(at.y) / 10);
        };
        eng::Node* chosen = nodes[pick(0, static_cast<int>(nodes.size()) - 1)];
        if (pick(0, 2) > 0) {
            int fewest = -1;
            for (eng::Node* node : nodes) {
                const int taps = tapped_[keyOf(node)];
                if (fewest < 0 || taps < fewest) {
                    fewest = taps;
                    chosen = node;
                }
            }
        }
        ++tapped_[keyOf(chosen)];
        const eng::Vec2 at = centreOf(chosen);
        harness.tap(at);
        return eng::format("tap on %s (tag %d, \"%s\") at (%.0f, %.0f)", screen.c_str(),
                           chosen->getTag(), chosen->getName().c_str(), at.x, at.y);
    }

    std::string replaceScene() {
        struct Target {
            const char* name;
            std::function<eng::Scene*()> create;
        };
        static const Target kTargets[] = {
            {"home", [] { return GameScene::createScene(); }},
            {"title", [] { return TitleScene::createScene(); }},
            {"select", [] { return SelectScene::createScene(); }},
            {"stage", [] { return ActionLayer::createScene(); }},
            {"dummy", [] { return DummyScene::createScene(); }},
        };
        const Target& target = kTargets[pick(0, static_cast<int>(std::size(kTargets)) - 1)];
        eng::Director::getInstance()->replaceScene(target.create());
        // A home scene still fading in never runs: its tutorial overlay is not to be seen.
        overlayDue_ = false;
        return std::string("replace with ") + target.name;
    }

    unsigned seed_;
    std::mt19937 rng_;
    std::unique_ptr<eng::Application> app_;
    std::map<std::string, int> tapped_;
    std::set<std::string> visited_;
    int lastState_ = -1;  // the tutorial state at the last frame watched
    bool metTutorial_ = false;
    bool overlayDue_ = false;
    std::string tutorialFault_;
};

int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Plays the configured number of actions from the launch on, checking after each one.
void playAndCheck(RandomPlayer& player) {
    const int actions = envInt("SORVEL_RANDOM_PLAY_ACTIONS", 300);
    player.launch();
    player.harness.stepSeconds(3.7);
    std::vector<std::string> recent;
    for (int i = 0; i < actions; ++i) {
        recent.push_back(player.act());
        if (recent.size() > 8)
            recent.erase(recent.begin());
        auto trail = [&] {
            std::string out = eng::format("seed %u, action %d; last actions:", player.seed(), i);
            for (const std::string& line : recent)
                out += "\n  " + line;
            return out;
        };
        const std::string broken =
            brokenInvariant(DataManager::getInstance(), player.harness.scene());
        ASSERT_EQ(broken, "") << trail();
        ASSERT_EQ(player.tutorialFault(), "") << trail();
        for (const eng::LogLine& line : player.harness.logLines())
            ASSERT_NE(line.level, eng::LogLevel::Error) << line.text << "\n" << trail();
        player.harness.clearLog();
    }
    std::string seen;
    for (const std::string& screen : player.visited())
        seen += " " + screen;
    ::testing::Test::RecordProperty(
        "screens_seen", eng::format("%d actions:%s%s", actions, seen.c_str(),
                                    player.metTheTutorial() ? "; the tutorial began" : ""));
}

unsigned seedFor(unsigned fallback) {
    return static_cast<unsigned>(envInt("SORVEL_RANDOM_PLAY_SEED", static_cast<int>(fallback)));
}

TEST(RandomPlayTest, AFreshGame) {
    constexpr unsigned kSeed = 21;
    RandomPlayer player(seedFor(kSeed));
    playAndCheck(player);
    EXPECT_TRUE(player.visited().count("title"));
    // Where the play goes depends on the seed; the default one's gets through the selection into
    // the tutorial.
    if (player.seed() == kSeed) {
        EXPECT_TRUE(player.visited().count("select"));
        EXPECT_TRUE(player.metTheTutorial()) << "the chosen boy's home opens the tutorial";
    }
}

// Past the tutorial, with coins to spend and items to use.
void writeReturningSave(RandomPlayer& player) {
    ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
        {{"_opFlg", eng::Value(1)},
         {"_tutorialState", eng::Value(35)},
         {"_coin", eng::Value(3000)},
         {"_toyFeverItem", eng::Value(kItemCap)},
         {"_conditionKeepItem", eng::Value(kItemCap)},
         {"_lastLoginBonusTime", eng::Value(DataManager::today())}},
        player.harness.writableDir() + "data.plist"));
}

// The home scene's screens open to taps.
TEST(RandomPlayTest, AReturningPlayer) {
    RandomPlayer player(seedFor(35));
    writeReturningSave(player);
    playAndCheck(player);
    EXPECT_TRUE(player.visited().count("home"));
}

// The game's clock is 32 bits and wraps past 2^31 (in 2038): no sum of times or counts may
// wrap with it. The play starts shortly before, so that it runs on past the wrap.
class RandomPlayPastTwoToTheThirtyOne : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomPlayPastTwoToTheThirtyOne, AReturningPlayer) {
    testkit::BootOptions boot;
    boot.clock = INT32_MAX - 60;
    RandomPlayer player(seedFor(GetParam()), boot);
    writeReturningSave(player);
    playAndCheck(player);
    EXPECT_LT(eng::Clock::now(), boot.clock) << "the play ended before the clock wrapped";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayPastTwoToTheThirtyOne, ::testing::Values(4015u, 4038u));

}  // namespace
