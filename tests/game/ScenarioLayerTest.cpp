// The scenario player: its page cases, taps, skip and the white flash, on small scenario files.
#include "ScenarioFixture.h"

#include <optional>

#include "MainCharaSprite.h"
#include "TalkWindow.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

using Kind = testkit::AudioCall::Kind;
// The tint of a boy or picture that stays on screen while a page without a chara is shown.
const eng::Color3B kDim(200, 200, 200);

class ScenarioLayerTest : public ScenarioFixture {
protected:
    eng::Node* content(ScenarioLayer* player) const { return player->getContentLayer(); }
    // Null when no boy is on screen, which the tests use as the check that he was removed.
    MainCharaSprite* boy(ScenarioLayer* player) const {
        return content(player)->getChildByName<MainCharaSprite*>("mainChara");
    }
    eng::Sprite* picture(ScenarioLayer* player) const {
        return content(player)->getChildByName<eng::Sprite*>("charaSprite");
    }
    // Two sprites of the same file share one cached texture, so comparing pointers is enough. A
    // missing child node comes in as null and gives false instead of a crash.
    static bool shows(const eng::Node* node, const std::string& file) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(file);
        return sprite && texture && sprite->getTexture() == texture;
    }
    // The name label: the frame's first label child that is not the typed one.
    std::string speaker(ScenarioLayer* player) const {
        // The three outcomes are kept apart: no talk window, a window without a name label, and a
        // label whose text is empty. An expected "" therefore means that the label exists and is
        // blank.
        eng::Node* frame = TalkWindow::findFrame(content(player));
        if (!frame)
            return "<no frame>";
        for (eng::Node* child : frame->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            // The typed line is a label in the same frame, and its tag is what tells it from the
            // name.
            if (label && child->getTag() != Config::kTagTalkLabel)
                return label->getString();
        }
        return "<no name label>";
    }
};

// --- Page cases ----------------------------------------------------------------------------------

struct PageCase {
    const char* title;
    std::vector<std::string> pages;  // shown one after another; the last one is checked
    // 1 leaves words and voice as the file has them. With 0 the words change from 俺 to 私, and
    // boy1_00.mp3 gives way to boy1_01.mp3.
    int gender = 1;
    // Counts from 1, as in the file: 1 is the boy that raise() calls 0.
    int boyNumber = 0;  // 0: no boy on screen
    // The middle part of the image name: number 2 with "face1" stands for img/boy02_face1_1.png.
    std::string face;   // the face the boy shows
    bool boyDimmed = false;
    std::string picture;  // "" for none
    bool pictureDimmed = false;
    std::string speaker;
    std::string words;  // "" for no typed label
    std::string voice;  // the clip played by the last page, "" for none
};

// `extra` is the XML of further keys, put into the same page as it stands.
std::string page(const std::string& chara, int number, const std::string& extra = "") {
    return key("chara", chara) + key("charaNumber", number) + extra;
}

TEST_F(ScenarioLayerTest, PageCases) {
    const std::string face1 = page("face1", 1), face2 = page("face2", 1);
    const std::vector<PageCase> cases = {
        // title, pages, gender, boy, face, dimmed, picture, tinted, speaker, words, voice
        {"a new boy with the name of his record",
         {face1},
         1,
         1,
         "face1",
         false,
         "",
         false,
         "优马",
         "",
         ""},
        {"same boy and face only undims",
         {face1, key("words", "x"), face1},
         1,
         1,
         "face1",
         false,
         "",
         false,
         "优马",
         "",
         ""},
        {"same boy, another face swaps the face",
         {face1, face2},
         1,
         1,
         "face2",
         false,
         "",
         false,
         "优马",
         "",
         ""},
        {"face A, B, A shows A again",
         {face1, face2, face1},
         1,
         1,
         "face1",
         false,
         "",
         false,
         "优马",
         "",
         ""},
        {"another number replaces the boy",
         {face1, page("face1", 2)},
         1,
         2,
         "face1",
         false,
         "",
         false,
         "广人",
         "",
         ""},
        {"empty chara dims the boy; %s in the name is the player's name",
         {face1, key("name", "%s")},
         1,
         1,
         "face1",
         true,
         "",
         false,
         "阿俺",
         "",
         ""},
        {"empty chara tints the picture",
         {page("grandpa", 0), key("words", "x")},
         1,
         0,
         "",
         false,
         "img/grandpa.png",
         true,
         "",
         "x",
         ""},
        {"a name as written",
         {page("grandpa", 0, key("name", "爷爷%s"))},
         1,
         0,
         "",
         false,
         "img/grandpa.png",
         false,
         "爷爷%s",
         "",
         ""},
        {"no name on a black page",
         {page("face1", 2, key("bg", "black"))},
         1,
         2,
         "face1",
         false,
         "",
         false,
         "",
         "",
         ""},
        {"a picture replaces the boy",
         {face1, page("grandpa", 0)},
         1,
         0,
         "",
         false,
         "img/grandpa.png",
         false,
         "",
         "",
         ""},
        {"delete removes the boy",
         {face1, page("delete", 1)},
         1,
         0,
         "",
         false,
         "",
         false,
         "优马",
         "",
         ""},
        {"delete without a boy creates none",
         {page("delete", 2)},
         1,
         0,
         "",
         false,
         "",
         false,
         "广人",
         "",
         ""},
        {"a number outside 1 to 3 is no boy and reads no record",
         {page("grandpa", 7)},
         1,
         0,
         "",
         false,
         "img/grandpa.png",
         false,
         "",
         "",
         ""},
        {"gender 0: 俺 becomes 私 but not in the player's name, and the second take plays",
         {key("words", "%s，俺是{name}") + key("voice", "boy1_00.mp3")},
         0,
         0,
         "",
         false,
         "",
         false,
         "",
         "姐姐，私是阿俺",
         "voice/boy1_01.mp3"},
        {"gender 1: words and voice as written",
         {key("words", "%s，俺是{name}") + key("voice", "boy1_00.mp3")},
         1,
         0,
         "",
         false,
         "",
         false,
         "",
         "哥哥，俺是阿俺",
         "voice/boy1_00.mp3"},
        {"gender 0: other clips as written",
         {key("voice", "boy2_05.mp3")},
         0,
         0,
         "",
         false,
         "",
         false,
         "",
         "",
         "voice/boy2_05.mp3"},
    };
    // The name itself contains 俺. With gender 0 the expected text is 私是阿俺, which holds only if the
    // word is swapped before {name} is filled in.
    audio()->setFormName("阿俺");
    for (size_t i = 0; i < cases.size(); ++i) {
        const PageCase& c = cases[i];
        SCOPED_TRACE(c.title);
        // Set before the pages are read and shown, so the choice of words and voice is right
        // wherever the player makes it.
        audio()->setGender(c.gender);
        harness.audio()->clear();
        ScenarioLayer* player = addPlayer();
        // Each case gets a file of its own, such as case0.plist. The default of -1 gives pages
        // without a charaNumber the number 0, which is no boy.
        player->setScenario(writePages("case" + std::to_string(i) + ".plist", c.pages), -1, false);
        // The pages are shown back to back with no frame between them, so a page must replace what
        // the one before left behind even when that has not finished appearing.
        for (size_t p = 0; p < c.pages.size(); ++p)
            player->showScenario();
        // Long enough for the line to be typed out, so the text check sees the whole line.
        harness.stepSeconds(2);

        MainCharaSprite* b = boy(player);
        EXPECT_EQ(b != nullptr, c.boyNumber != 0);
        // The check above does not stop the test, so a missing boy must not be dereferenced here.
        if (b && c.boyNumber) {
            EXPECT_EQ(b->getNowNumber(), c.boyNumber);
            EXPECT_EQ(b->getTag(), ScenarioLayer::kTagScenarioChara);
            EXPECT_TRUE(shows(b->getChildByTag(MainCharaSprite::kTagCharaFace),
                              "img/boy0" + std::to_string(c.boyNumber) + "_" + c.face + "_1.png"));
            EXPECT_EQ(b->getColor(), c.boyDimmed ? kDim : eng::Color3B::WHITE);
        }
        eng::Sprite* pic = picture(player);
        EXPECT_EQ(pic != nullptr, !c.picture.empty());
        if (pic) {
            EXPECT_TRUE(shows(pic, c.picture));
            EXPECT_EQ(pic->getColor(), c.pictureDimmed ? kDim : eng::Color3B::WHITE);
        }
        EXPECT_EQ(speaker(player), c.speaker);
        // No typed label and an empty one both read as "", so a case without words passes either
        // way.
        EXPECT_EQ(harness.text("73/*/68/waku/69").value_or(""), c.words);
        // Every sound effect since the clear counts, so a stray sound fails a case just as a wrong
        // clip does.
        const auto voices = harness.audio()->callsOf(Kind::PlayEffect);
        if (c.voice.empty())
            EXPECT_TRUE(voices.empty());
        else
            EXPECT_TRUE(voices.size() == 1 && voices[0].file == c.voice);
        hostLayer->removeChild(player);
    }
}

TEST_F(ScenarioLayerTest, CostumeIsThePagesOrTheOneTheBoyWears) {
    // Boy 1 counted from 0 is number 2 on a page, and he wears costume 3. The first page names no
    // costume, so the body3 image is expected.
    raise(1, 1, 0, 3);
    ScenarioLayer* player = addPlayer();
    player->setScenario(
        writePages("cos.plist", {page("face1", 2), page("face1", 1, key("charaCos", 2))}), -1,
        false);
    player->showScenario();
    EXPECT_TRUE(shows(boy(player), "img/boy02_body3.png"));
    player->showScenario();
    // This page asks for costume 2 itself, and that wins over the record.
    EXPECT_TRUE(shows(boy(player), "img/boy01_body2.png"));
    EXPECT_EQ(boy(player)->getPosition(), eng::Vec2(300, 412));
}

TEST_F(ScenarioLayerTest, FriendlyMaxPlaysTheSoundAndConfetti) {
    ScenarioLayer* player = addPlayer();
    player->setScenario(writePages("max.plist", {page("friendly_max", 0)}), -1, false);
    // The sound and the confetti start within this call, as no frame is stepped before the checks.
    player->showScenario();
    EXPECT_TRUE(shows(picture(player), "img/friendly_max.png"));
    EXPECT_EQ(soundsPlayed("se/08lesson_s_success.mp3"), 1u);
    EXPECT_TRUE(content(player)->getChildByTag(ScenarioLayer::kTagParticle));
}

TEST_F(ScenarioLayerTest, BackgroundsMusicAndChoicePages) {
    eng::ValueVector noChoices;
    ScenarioLayer* player = addPlayer();
    player->setScenario(
        writePages("bg.plist",
                   {key("bg", "scene_room01") + key("bgm", "bgm/01story.mp3"),
                    key("bg", "black") + key("bgm", "bgm/01story.mp3"), key("words", "keep"),
                    key("bg", "scene_park01") + "<key>select</key><array><dict>" +
                        key("text", "A") + "</dict></array>"}),
        -1, false);
    // Shows a room with music, a black page with the same music, and a page with neither. The
    // fourth page stays queued.
    for (int i = 0; i < 3; ++i)
        player->showScenario();
    // The second page names the track that is already playing, and that must not start it again.
    EXPECT_EQ(played(Kind::PlayMusic, "bgm/01story.mp3"), 1u);
    // The new background replaces the old one instead of lying on top of it, and the page without
    // a background keeps what is there.
    EXPECT_EQ(harness.findAll("73/*/bg").size(), 1u);
    // The black page has a background node too, and it covers the full screen.
    EXPECT_EQ(content(player)->getChildByName("bg")->getContentSize(), eng::Size(600, 1024));

    // A question page stays at the front and gets no next mark.
    player->showScenario();
    // The second call shows the same question again, because the page was not taken off the queue.
    // It must not leave a second background behind.
    player->showScenario();
    EXPECT_EQ(player->getPages().size(), 1u);
    EXPECT_EQ(harness.findAll("73/*/bg").size(), 1u);
    EXPECT_TRUE(shows(content(player)->getChildByName("bg"), "img/scene_park01.jpg"));
    EXPECT_EQ(TalkWindow::findFrame(content(player))->getChildrenCount(), 1u);  // the name only
}

TEST_F(ScenarioLayerTest, SetScenarioAppendsAndTheLastContinueFlagWins) {
    ScenarioLayer* player = addPlayer();
    player->setScenario(writePages("a.plist", {key("words", "a1"), key("words", "a2")}), -1, true);
    // The second file is added behind the first. Its default of 2 turns into number 3, while the
    // pages read with -1 keep 0.
    player->setScenario(writePages("b.plist", {key("words", "b1")}), 2, false);
    ASSERT_EQ(player->getPages().size(), 3u);
    EXPECT_EQ(player->getPages()[0].words, "a1");
    EXPECT_EQ(player->getPages()[0].charaNumber, 0);
    EXPECT_EQ(player->getPages()[2].words, "b1");
    EXPECT_EQ(player->getPages()[2].charaNumber, 3);
    EXPECT_FALSE(player->isContinueToAction());
    EXPECT_TRUE(content(player)->getChildByTag(ScenarioLayer::kTagSkipMenu)->isVisible());
}

// --- Taps, skip, flash ---------------------------------------------------------------------------

TEST_F(ScenarioLayerTest, TapsCompleteTypingThenAdvanceOnce) {
    finishTutorial();
    const std::string file = writePages(
        "two.plist",
        {key("words", "第一页的文字很长很长很长"), key("words", "第二页"), key("words", "第三页")});
    ScenarioLayer* player = addPlayer();
    player->setScenario(file, -1, false);
    player->showScenario();
    // The opacity tells the state of the line: 127 while it is being typed and 255 once it is
    // complete.
    EXPECT_EQ(player->getOpacity(), 127);
    EXPECT_TRUE(harness.find("73/*/68/waku/69"));

    // Three frames are about 0.1 s, too short for the long first line, so the tap falls into the
    // typing.
    harness.stepFrames(3);
    harness.tap(eng::Vec2(300, 600));  // completes the line
    EXPECT_EQ(harness.text("73/*/68/waku/69"), "第一页的文字很长很长很长");
    harness.stepSeconds(1);
    // The tap that completed the line did not also start an advance. One second is far more than
    // the 0.2 s an advance would take.
    EXPECT_EQ(player->getPages().size(), 2u);

    harness.tap(eng::Vec2(300, 600));
    harness.stepFrames(3);
    harness.tap(eng::Vec2(300, 600));  // inside the 0.2 s: ignored
    // Five frames since the first tap, about 0.17 s, so the page has not changed yet. The sixth
    // brings it to 0.2 s.
    harness.stepFrames(2);
    EXPECT_EQ(player->getPages().size(), 2u);
    harness.stepFrames(1);
    // The page changes 0.2 s after the first tap, so the second one did not restart the delay. It
    // did not queue another advance either, as the second page is still up a second later.
    EXPECT_EQ(player->getPages().size(), 1u);
    harness.stepSeconds(1);
    EXPECT_EQ(harness.text("73/*/68/waku/69"), "第二页");
}

TEST_F(ScenarioLayerTest, EmptyQueueEndsTheStoryAtOnce) {
    finishTutorial();
    ScenarioLayer* player = addPlayer();
    // The file does not exist, which gives an empty queue and no error.
    player->setScenario(harness.writableDir() + "none.plist", -1, false);
    player->showScenario();
    EXPECT_EQ(played(Kind::PlayMusic, "bgm/04main.mp3"), 1u);
    // The player is not removed inside showScenario(), so frames are needed before it is gone.
    harness.stepFrames(2);
    EXPECT_FALSE(harness.find("73"));  // an unnamed host: the player leaves
}

TEST_F(ScenarioLayerTest, SkipEndsTheStoryOnceEvenWithAnAdvancePending) {
    data()->setTutorialState(10);  // each routed end raises the tutorial flag once
    ScenarioLayer* player = addPlayer();
    player->setScenario(writePages("s.plist", {key("words", "a"), key("words", "b")}), -1, false);
    player->showScenario();
    // Lets the one-letter line finish, since a tap during typing would complete the line instead
    // of starting an advance.
    harness.stepSeconds(1);
    harness.tap(eng::Vec2(300, 600));  // an advance is pending
    // Lowered first, so that a raised flag below can come from the skip alone.
    data()->setTutoFlg(false);
    eng::Node* skip = harness.find("73/*/81");
    ASSERT_TRUE(skip);
    eng::Node* item = skip->getChildren().front();
    EXPECT_EQ(item->getPosition().y, 1024 - 48.5f);
    // The button sits 10 units from the right edge: half its width and the margin are taken off
    // 600, because the position is that of its centre.
    EXPECT_EQ(item->getPosition().x, 600 - item->getContentSize().width / 2 - 10);
    harness.tap(item->getPosition());
    EXPECT_EQ(soundsPlayed("se/01button_opan.mp3"), 1u);
    EXPECT_TRUE(data()->getTutoFlg());
    // The pending advance has to be cancelled, or it would fire on the ended story and route it a
    // second time.
    EXPECT_FALSE(player->getActionByTag(Config::kTagTalkTapAction));
    data()->setTutoFlg(false);
    harness.tap(item->getPosition());  // the same frame: the end has routed already
    EXPECT_FALSE(data()->getTutoFlg());
    // Ten frames are more than the six an advance takes, so one that survived the skip would have
    // run and played the home music twice.
    harness.stepFrames(10);
    EXPECT_FALSE(harness.find("73"));
    EXPECT_EQ(played(Kind::PlayMusic, "bgm/04main.mp3"), 1u);
}

TEST_F(ScenarioLayerTest, WhitePageTimeline) {
    ScenarioLayer* player = addPlayer();
    player->setScenario(
        writePages("w.plist", {page("face1", 1, key("words", "a")), key("bg", "white"),
                               key("bg", "scene_room01") + key("words", "after")}),
        -1, false);
    player->showScenario();
    harness.stepSeconds(1);
    harness.tap(eng::Vec2(300, 600));
    harness.stepFrames(7);  // the white page at 0.2 s, its flash on the next frame
    ASSERT_TRUE(harness.find("/*/96"));
    // Taps stay off for the whole flash. An advance started during it would take a page of its own
    // beside the one the flash brings in.
    EXPECT_FALSE(player->isTapEnabled());
    EXPECT_FALSE(boy(player));
    EXPECT_FALSE(content(player)->getChildByTag(Config::kTagTalkLayer));
    // The white page has been used up by the flash, and the page after it still waits in the
    // queue.
    EXPECT_EQ(player->getPages().size(), 1u);

    harness.stepSeconds(1.0);  // 1.0 s into the flash: white, the next page not built yet
    EXPECT_EQ(player->getPages().size(), 1u);
    harness.stepSeconds(0.1);  // 1.1 s
    // The last page is built while the screen is white, so the change behind it is not seen.
    EXPECT_EQ(player->getPages().size(), 0u);
    EXPECT_EQ(harness.text("73/*/68/waku/69").has_value(), true);
    EXPECT_TRUE(harness.find("/*/96"));
    harness.tap(eng::Vec2(300, 600));  // swallowed by the flash
    // The new line is still being typed. Had the tap reached the player, it would have completed
    // the line and set the opacity to 255.
    EXPECT_EQ(player->getOpacity(), 127);

    harness.stepSeconds(0.8);  // 1.9 s
    // The steps add up to 1.0 + 0.1 + 0.8 = 1.9 s, just short of the 2.0 s at which the flash ends
    // and taps return.
    EXPECT_FALSE(player->isTapEnabled());
    harness.stepSeconds(0.1);  // 2.0 s
    EXPECT_TRUE(player->isTapEnabled());
    EXPECT_FALSE(harness.find("/*/96"));
    EXPECT_EQ(player->getOpacity(), 255);
}

TEST_F(ScenarioLayerTest, FlashSitsOnThePlayersOwnSceneNotTheRunningOne) {
    // A player in a scene still to come (as during a scene change) flashes on that scene.
    eng::Scene* coming = eng::Scene::create();
    eng::Layer* root = eng::Layer::create();
    coming->addChild(root);
    ScenarioLayer* player = ScenarioLayer::create();
    root->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    // The flash starts while another scene is running. Placing it by the running scene would cover
    // the old host and leave the new one bare.
    player->runFadeWhite(true);
    EXPECT_TRUE(root->getChildByTag(Config::kTagFadeWhite));
    EXPECT_FALSE(hostLayer->getChildByTag(Config::kTagFadeWhite));

    eng::Director::getInstance()->replaceScene(coming);
    // Covers the 2.0 s of the flash with a little over for the change of scene.
    harness.stepSeconds(2.1);
    EXPECT_FALSE(root->getChildByTag(Config::kTagFadeWhite));
    EXPECT_TRUE(player->isTapEnabled());
}

TEST_F(ScenarioLayerTest, FlashEndsEvenWhenThePlayerLeavesDuringIt) {
    ScenarioLayer* player = addPlayer();
    player->runFadeWhite(true);
    // The player leaves in the middle of the flash, before the 1.1 s at which it would bring in
    // the next page.
    harness.stepSeconds(1);
    hostLayer->removeChild(player);
    // 2.1 s in all. The white node belongs to the host and not to the player, so it must finish
    // without it. If it stayed, it would go on swallowing the host's touches.
    harness.stepSeconds(1.1);
    EXPECT_FALSE(hostLayer->getChildByTag(Config::kTagFadeWhite));
}

}  // namespace
