// The scenario player: its page cases, taps, skip and the white flash, on small scenario files.
#include "ScenarioFixture.h"

#include "MainCharaSprite.h"
#include "TalkWindow.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

using Kind = testkit::AudioCall::Kind;

class ScenarioLayerTest : public ScenarioFixture {};

TEST_F(ScenarioLayerTest, PlaysPagesOneByOneWithTapsAndTyping) {
    finishTutorial();
    const std::string file = writePages(
        "two.plist", {key("bg", "scene_room01") + key("words", "第一页的文字很长很长很长"),
                      key("bg", "scene_park01") + key("words", "第二页")});
    ScenarioLayer* player = addPlayer();
    player->setScenario(file, -1, false);
    player->showScenario();
    EXPECT_EQ(player->getPages().size(), 1u);
    EXPECT_EQ(player->getOpacity(), 127);
    EXPECT_TRUE(harness.find("73/*/68/waku/69"));

    harness.stepFrames(3);
    harness.tap(eng::Vec2(300, 600));  // completes the line
    EXPECT_EQ(harness.text("73/*/68/waku/69"), "第一页的文字很长很长很长");
    harness.stepFrames(7);
    EXPECT_EQ(player->getPages().size(), 1u);

    tapAndAdvance();
    EXPECT_EQ(player->getPages().size(), 0u);
    harness.stepSeconds(1);
    EXPECT_EQ(harness.text("73/*/68/waku/69"), "第二页");

    // The queue is empty: the next tap ends the story, and an unnamed host's player leaves.
    tapAndAdvance();
    harness.stepFrames(1);
    EXPECT_FALSE(harness.find("73"));
}

}  // namespace
