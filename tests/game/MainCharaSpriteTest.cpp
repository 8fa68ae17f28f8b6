// The boy sprite in its two forms: pictures, face timings at 1/30 s frames, the talk balloon,
// dimming and the text replacement, on a running scene over the demo pack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "MainCharaSprite.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"

namespace {

// The same constant serves as the face's child tag and as its expected local z-order.
constexpr int kFace = MainCharaSprite::kTagCharaFace;
constexpr int kBalloon = MainCharaSprite::kTagTalkBalloon;
const eng::Color3B kDim{200, 200, 200};

using eng::format;

// Each test gets its own engine boot and an empty running scene. Tests reach the face and balloon
// through their tags, because several operations replace the face sprite and a stored pointer
// would go on naming the old one.
class MainCharaSpriteTest : public ::testing::Test {
protected:
    // The harness is built in the initialiser list, so the boot options are in effect before the
    // scene is created. A derived fixture passes its own options here to change the asset root.
    explicit MainCharaSpriteTest(const testkit::BootOptions& options = testkit::BootOptions())
        : harness(options) {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    // The raised boy and the costume he wears.
    static void raise(int boy, int costume) {
        DataManager* data = DataManager::getInstance();
        data->setMainChara(boy);
        Config::CharaData record = data->getCharaData(boy);
        record.nowCostume = costume;
        data->charaCostumeUpdate(record, boy);
    }

    // Adds the sprite to the running scene, where its actions run.
    MainCharaSprite* onStage(MainCharaSprite* sprite) {
        if (sprite)
            scene->addChild(sprite, 10, 10);
        return sprite;
    }

    // Steps whole frames up to `seconds` since the sprite went on stage.
    void stepTo(double seconds) {
        int frame = static_cast<int>(std::lround(seconds * 30.0));
        harness.stepFrames(frame - framesDone);
        framesDone = frame;
    }

    static eng::Sprite* face(const MainCharaSprite* sprite) {
        return sprite->getChildByTag<eng::Sprite*>(kFace);
    }
    static eng::Sprite* balloon(const MainCharaSprite* sprite) {
        return sprite->getChildByTag<eng::Sprite*>(kBalloon);
    }
    // A missing label gives a text of its own, so it can't pass for the empty string that some
    // talk lists are expected to show.
    static std::string balloonText(const MainCharaSprite* sprite) {
        eng::Sprite* b = balloon(sprite);
        auto* label = b ? b->getChildByName<eng::Label*>("fLabel") : nullptr;
        return label ? label->getString() : "<no label>";
    }
    // Whether `sprite` shows the picture `file` (the cache hands out one texture per picture).
    static bool shows(const eng::Sprite* sprite, const std::string& file) {
        eng::Texture2D* picture = eng::TextureCache::getInstance().addImage(file);
        return sprite && picture && sprite->getTexture() == picture;
    }

    // The "words" of a talk file, in order.
    static std::vector<std::string> talkWords(const std::string& file) {
        std::vector<std::string> words;
        for (const eng::Value& entry : eng::FileUtils::getInstance().getValueVectorFromFile(file))
            words.push_back(entry.asValueMap().at("words").asString());
        return words;
    }
    // The entries showTalk will draw next from a list of `count` (drawn among the first ten),
    // with the generator put back to where it was.
    static std::vector<size_t> nextDraws(unsigned seed, size_t count, int n) {
        eng::Random::seedC(seed);
        std::vector<size_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<size_t>(eng::Random::randC()) % std::min<size_t>(count, 10));
        eng::Random::seedC(seed);
        return out;
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    int framesDone = 0;
};

// --- The small form ------------------------------------------------------------------------------

TEST_F(MainCharaSpriteTest, SmallFormShowsTheRaisedBoyWithFaceAndHiddenBalloon) {
    struct Case {
        int boy, costume, condition;
    };
    for (const Case& c : {Case{0, 0, 3}, Case{1, 2, 4}, Case{2, 3, 1}}) {
        SCOPED_TRACE(format("boy %d costume %d condition %d", c.boy, c.costume, c.condition));
        raise(c.boy, c.costume);
        MainCharaSprite* sprite = onStage(MainCharaSprite::create(c.condition));
        ASSERT_TRUE(sprite);
        // Boys count from 0 in the records but from 1 in the picture names, while costumes keep
        // their number: boy 1 in costume 2 is mini_chara02_body2.png.
        EXPECT_TRUE(shows(sprite, format("img/mini_chara%02d_body%d.png", c.boy + 1, c.costume)));
        EXPECT_EQ(sprite->getCondition(), c.condition);
        // These two hold the arguments of createNormal, so the small form leaves them empty and
        // zero.
        EXPECT_EQ(sprite->getNowFile(), "");
        EXPECT_EQ(sprite->getNowNumber(), 0);

        const eng::Size& body = sprite->getContentSize();
        eng::Sprite* f = face(sprite);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getLocalZOrder(), kFace);
        EXPECT_EQ(f->getPosition(), eng::Vec2(body.width / 2, body.height / 2));
        EXPECT_TRUE(shows(f, format("img/mini_chara%02d_face%d_%d.png", c.boy + 1, c.costume, 0)));

        eng::Sprite* b = balloon(sprite);
        ASSERT_TRUE(b);
        EXPECT_TRUE(shows(b, "img/top_balloon.png"));
        EXPECT_EQ(b->getLocalZOrder(), MainCharaSprite::kZTalkBalloon);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(b->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
        EXPECT_EQ(b->getPosition(), eng::Vec2(body.width / 2, body.height - 25));
        auto* label = b->getChildByName<eng::Label*>("fLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), "");
        EXPECT_EQ(label->getColor(), COLOR_TEXT);
        EXPECT_EQ(label->getTTFConfig().fontSize, 26.f);
        const eng::Size& bs = b->getContentSize();
        EXPECT_EQ(label->getPosition(), eng::Vec2(bs.width / 2, bs.height / 2 + 6));
    }
}

// One blink takes 0.18 + 0.18 + 1.9 = 2.26 s, and four of them make the 9.04 s cycle. The sway is
// done after 2.8 + 0.8 + 2.0 + 0.7 = 6.3 s and then waits for the last blinks, so both start again
// together.
TEST_F(MainCharaSpriteTest, IdleFaceBlinksAndSwaysInOneEndlessCycleOf9_04Seconds) {
    raise(0, 1);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
    ASSERT_TRUE(sprite);
    const std::string closed = "img/mini_chara01_face1_0.png";
    const std::string open = "img/mini_chara01_face1_3.png";
    // Blink: _0 for 0.18 s, _3 for 0.18 s that stays through the 1.9 s pause, four times.
    // Sway: 2.8 s still, to 5 degrees in 0.8 s, to -3 in 2.0 s, to 0 in 0.7 s.
    struct Sample {
        double t;
        bool eyesClosed;
        float angle;
    };
    const double cycle = 9.04;
    // At 3.2 s the sway is halfway through its 0.8 s rise, hence 2.5 degrees. At 4.6 s it is
    // halfway from 5 to -3, hence 1, and the third blink, begun at 4.52 s, still has the eyes
    // closed. The samples in the fourth cycle would show a drift that one cycle hides.
    const Sample samples[] = {
        {0.1, true, 0},
        {0.3, false, 0},
        {2.0, false, 0},
        {2.33, true, 0},
        {3.2, false, 2.5f},
        {3.6, false, 5},
        {4.6, true, 1},
        {5.6, false, -3},
        {6.3, false, 0},
        {6.85, true, 0},
        {8.9, false, 0},
        {cycle + 0.1, true, 0},
        {cycle + 0.3, false, 0},
        {cycle + 3.6, false, 5},
        {3 * cycle + 2.33, true, 0},
        {3 * cycle + 3.6, false, 5},
    };
    for (const Sample& s : samples) {
        stepTo(s.t);
        SCOPED_TRACE(s.t);
        eng::Sprite* f = face(sprite);
        ASSERT_TRUE(f);
        EXPECT_TRUE(shows(f, s.eyesClosed ? closed : open));
        EXPECT_NEAR(f->getRotation(), s.angle, 0.1f);
    }
}

TEST_F(MainCharaSpriteTest, ConditionFaceIsTheWholeMoodPictureAndTurnsUprightIn0_2Seconds) {
    for (int condition = 1; condition <= 4; ++condition) {
        SCOPED_TRACE(condition);
        raise(1, 2);
        MainCharaSprite* sprite = onStage(MainCharaSprite::create(condition));
        ASSERT_TRUE(sprite);
        // Every pass has a new sprite whose actions start at zero. Without the reset, the second
        // stepTo(3.6) would find its 108 frames already counted and step none.
        framesDone = 0;
        stepTo(3.6);  // the sway's 5 degrees
        eng::Sprite* f = face(sprite);
        ASSERT_NEAR(f->getRotation(), 5.f, 0.1f);

        sprite->charaFaceChangeCondition();
        // The mood picture's number is the condition plus one, so conditions 1 to 4 give _2 to _5.
        // For condition 2 that is the open-eyed idle picture already on show at 3.6 s, so there
        // only the rotation tells the two faces apart.
        std::string mood = format("img/mini_chara02_face2_%d.png", condition + 1);
        EXPECT_TRUE(shows(f, mood));
        eng::Texture2D* picture = eng::TextureCache::getInstance().addImage(mood);
        // A rect left over from the idle face would crop or overrun a mood picture of another
        // size.
        EXPECT_EQ(f->getTextureRect(), eng::Rect(0, 0, static_cast<float>(picture->getPixelsWide()),
                                                 static_cast<float>(picture->getPixelsHigh())));
        // Three frames are 0.1 s, half of the turn, so 5 degrees have fallen to 2.5. Three more
        // complete it.
        harness.stepFrames(3);
        EXPECT_NEAR(f->getRotation(), 2.5f, 0.1f);
        harness.stepFrames(3);
        EXPECT_NEAR(f->getRotation(), 0.f, 1e-3f);
        // The idle face does not come back by itself.
        harness.stepSeconds(10);
        // The mood face reuses the existing sprite and only swaps its picture, unlike
        // charaFaceMove and charaFaceChange, which put a new sprite in its place.
        EXPECT_EQ(face(sprite), f);
        EXPECT_TRUE(shows(f, mood));
        EXPECT_NEAR(f->getRotation(), 0.f, 1e-3f);
        sprite->removeFromParent();
    }
}

TEST_F(MainCharaSpriteTest, Create4ReadsThe04TalkFileAndShowsThe_5Face) {
    raise(1, 0);
    AudioManager::getInstance()->setGender(1);
    // The folder follows the boy and the file number the condition. The gender set above only
    // picks the nickname, which for 1 is 哥哥.
    std::vector<std::string> lines = talkWords("scenario/1/toy04.plist");
    ASSERT_GE(lines.size(), 10u);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(4));
    ASSERT_TRUE(sprite);

    // The range is evaluated once, before the body runs, so the generator is already back at its
    // seed when showTalk makes its draw.
    for (size_t entry : nextDraws(77, lines.size(), 1)) {
        sprite->showTalk();
        std::string expected = lines[entry];
        MainCharaSprite::strReplaceTxt(expected, "%s", "哥哥");
        EXPECT_EQ(balloonText(sprite), expected);
    }
    EXPECT_TRUE(balloon(sprite)->isVisible());
    EXPECT_TRUE(shows(face(sprite), "img/mini_chara02_face0_5.png"));
}

// The talk face has the same number as the mood picture, condition plus one, so condition 1 talks
// with _2. The bounce scales the whole sprite, balloon included, and not just the balloon.
TEST_F(MainCharaSpriteTest, ShowTalkBouncesThenHidesTheBalloonAndRestartsTheIdleFaceAt2_3s) {
    raise(2, 1);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(1));
    ASSERT_TRUE(sprite);
    sprite->showTalk();
    EXPECT_TRUE(balloon(sprite)->isVisible());
    EXPECT_NE(balloonText(sprite), "");
    eng::RefPtr<eng::Sprite> talking = face(sprite);  // kept, so a new face can't take its place
    EXPECT_TRUE(shows(talking.get(), "img/mini_chara03_face1_2.png"));

    struct Sample {
        double t;
        float scale;
    };
    for (const Sample& s :
         {Sample{0.1, 1.05f}, Sample{0.2, 0.95f}, Sample{0.3, 1.f}, Sample{2.0, 1.f}}) {
        stepTo(s.t);
        SCOPED_TRACE(s.t);
        EXPECT_NEAR(sprite->getScale(), s.scale, 1e-3f);
    }
    // The talk ends at 2.3 s, which is frame 69. The checks sit at frames 68 and 70, so rounding
    // on the boundary frame can't decide the result.
    stepTo(2.27);
    EXPECT_TRUE(balloon(sprite)->isVisible());
    EXPECT_EQ(face(sprite), talking.get());

    stepTo(2.33);
    EXPECT_FALSE(balloon(sprite)->isVisible());
    eng::Sprite* idle = face(sprite);
    ASSERT_TRUE(idle);
    EXPECT_NE(idle, talking.get());
    EXPECT_TRUE(shows(idle, "img/mini_chara03_face1_0.png"));
    // Blink and sway run inside a single action. A count of two would mean that an earlier idle
    // action was still running beside the new one.
    EXPECT_EQ(idle->getNumberOfRunningActions(), 1u);
    stepTo(2.33 + 0.3);
    EXPECT_TRUE(shows(idle, "img/mini_chara03_face1_3.png"));
}

// Every talk brings its own 2.3 s end, and a second talk does not cancel the first one's. Talks
// begun at 0 and 1.0 s end at 2.3 and 3.3 s, and each end hides the balloon and makes a new idle
// face.
TEST_F(MainCharaSpriteTest, SecondShowTalkShowsItsLineButTheFirstEndStillHidesTheBalloon) {
    raise(0, 0);
    std::vector<std::string> lines = talkWords("scenario/0/toy03.plist");
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
    ASSERT_TRUE(sprite);
    // Both draws are predicted together after the sprite exists, so anything its creation might
    // draw can't shift them. The second prediction also relies on nothing else drawing from this
    // generator during the second of frames between the talks.
    std::vector<size_t> draws = nextDraws(5, lines.size(), 2);
    auto line = [&](size_t i) {
        std::string s = lines[draws[i]];
        MainCharaSprite::strReplaceTxt(s, "%s", AudioManager::getInstance()->getNickname());
        return s;
    };

    sprite->showTalk();
    EXPECT_EQ(balloonText(sprite), line(0));
    stepTo(1.0);
    sprite->showTalk();
    EXPECT_EQ(balloonText(sprite), line(1));

    stepTo(2.27);
    EXPECT_TRUE(balloon(sprite)->isVisible());
    stepTo(2.33);  // the first talk's end
    EXPECT_FALSE(balloon(sprite)->isVisible());
    // Holding a reference keeps the first idle face's address in use, so the later comparison
    // can't be fooled by a new sprite allocated in the same place.
    eng::RefPtr<eng::Sprite> firstIdle = face(sprite);
    EXPECT_TRUE(shows(firstIdle.get(), "img/mini_chara01_face0_0.png"));

    stepTo(3.27);
    EXPECT_EQ(face(sprite), firstIdle.get());
    stepTo(3.33);  // the second talk's end restarts the idle face once more
    EXPECT_FALSE(balloon(sprite)->isVisible());
    EXPECT_NE(face(sprite), firstIdle.get());
    EXPECT_TRUE(shows(face(sprite), "img/mini_chara01_face0_0.png"));
    // Hiding the balloon leaves its text alone, so the second line can still be read after the
    // end.
    EXPECT_EQ(balloonText(sprite), line(1));
}

// The new condition is only stored. The idle face and its one action carry on until
// charaFaceChangeCondition reads the value, and then 1 gives picture _2 where the original 4 would
// have given _5.
TEST_F(MainCharaSpriteTest, SetConditionChangesOnlyTheNextConditionFace) {
    raise(0, 2);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(4));
    ASSERT_TRUE(sprite);
    eng::Sprite* f = face(sprite);
    sprite->setCondition(1);
    EXPECT_EQ(sprite->getCondition(), 1);
    EXPECT_TRUE(shows(f, "img/mini_chara01_face2_0.png"));
    EXPECT_EQ(f->getNumberOfRunningActions(), 1u);
    sprite->charaFaceChangeCondition();
    EXPECT_TRUE(shows(f, "img/mini_chara01_face2_2.png"));
}

// Body and face are refreshed separately: charaBodyChange swaps the body picture and keeps the
// face sprite, and charaFaceMove builds the face for the new costume. A caller changing clothes
// needs both calls, or the old costume's face stays on the new body.
TEST_F(MainCharaSpriteTest, BodyChangeFollowsTheCostumeTheRecordHoldsNow) {
    raise(1, 0);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
    ASSERT_TRUE(sprite);
    eng::RefPtr<eng::Sprite> oldFace = face(sprite);
    raise(1, 3);
    EXPECT_TRUE(shows(sprite, "img/mini_chara02_body0.png"));  // nothing changes by itself
    sprite->charaBodyChange();
    EXPECT_TRUE(shows(sprite, "img/mini_chara02_body3.png"));
    EXPECT_EQ(face(sprite), oldFace.get());
    sprite->charaFaceMove();
    EXPECT_NE(face(sprite), oldFace.get());
    EXPECT_TRUE(shows(face(sprite), "img/mini_chara02_face3_0.png"));
    EXPECT_EQ(sprite->getChildrenCount(), 2u);  // one face and the balloon
}

// With no child under the face tag, the mood change does nothing and creates no face, and dimming
// still reaches the body. The one child left is the balloon.
TEST_F(MainCharaSpriteTest, FaceOperationsWithoutAFaceTouchOnlyTheBody) {
    raise(0, 0);
    MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
    ASSERT_TRUE(sprite);
    sprite->removeChildByTag(kFace);
    sprite->charaFaceChangeCondition();
    EXPECT_EQ(face(sprite), nullptr);
    sprite->colorOpacity(true);
    EXPECT_EQ(sprite->getColor(), kDim);
    EXPECT_EQ(balloon(sprite)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
}

// --- Talk lists of every shape -------------------------------------------------------------------

// The demo pack's pictures and font under an asset root whose talk files the test writes.
class TalkAssets {
public:
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer ending in them, and
    // `pattern` holds the real directory name only after the call. Pictures and fonts are linked
    // rather than copied, and only the scenario folder is real, so the talk files written there
    // stay out of the demo pack.
    TalkAssets() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sorvel-talk-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create " << pattern;
        root = pattern;
        for (const char* folder : {"img", "fonts"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(SORVEL_TEST_ASSETS) / folder, root / folder);
        std::filesystem::create_directories(root / "scenario" / "0");
    }
    // remove_all deletes the symbolic links themselves and does not follow them, so the demo
    // pack's folders survive.
    ~TalkAssets() { std::filesystem::remove_all(root); }

    // Entries with their "words", or without the key for nullopt.
    void writeTalk(const std::vector<std::optional<std::string>>& entries) const {
        std::ofstream out(root / "scenario" / "0" / "toy03.plist", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
        for (const auto& words : entries) {
            // An entry without words is still written, with another key, so it counts in the list
            // and can be drawn.
            if (words)
                out << "<dict><key>words</key><string>" << *words << "</string></dict>\n";
            else
                out << "<dict><key>voice</key><string>boy0_01.mp3</string></dict>\n";
        }
        out << "</array>\n</plist>\n";
    }

    std::filesystem::path root;
};

testkit::BootOptions withAssets(const std::filesystem::path& root) {
    testkit::BootOptions options;
    options.assets = root.string();
    return options;
}

class MainCharaTalkListTest : public MainCharaSpriteTest {
protected:
    // A base class is built before the members of the derived one, so an ordinary member could not
    // supply the root here. Being static, `assets` exists before the first fixture and is shared
    // by all tests of this class.
    MainCharaTalkListTest() : MainCharaSpriteTest(withAssets(assets.root)) {}

    // The balloon texts of `draws` talks on a sprite reading `entries`.
    std::set<std::string> talk(const std::vector<std::optional<std::string>>& entries, int draws) {
        assets.writeTalk(entries);
        raise(0, 0);
        MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
        std::set<std::string> seen;
        if (!sprite)
            return seen;
        for (int i = 0; i < draws; ++i) {
            sprite->showTalk();
            EXPECT_TRUE(balloon(sprite)->isVisible());
            seen.insert(balloonText(sprite));
        }
        sprite->removeFromParent();
        return seen;
    }

    static TalkAssets assets;  // made before the harness points the asset root at it
};
TalkAssets MainCharaTalkListTest::assets;

TEST_F(MainCharaTalkListTest, DrawsOnlyAmongTheFirstTenEntriesThatExist) {
    using Entries = std::vector<std::optional<std::string>>;
    // The texts equal their positions, so a draw past the tenth entry would show up as 11 or 12.
    Entries twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(std::to_string(i));
    std::set<std::string> firstTen;
    for (int i = 1; i <= 10; ++i)
        firstTen.insert(std::to_string(i));

    struct Case {
        const char* name;
        Entries entries;
        std::set<std::string> expected;  // exactly the texts seen over 200 talks
    };
    // A list with no entries, an entry without the key and an entry with empty words all end the
    // same way: the balloon opens with an empty text.
    const Case cases[] = {
        {"twelve entries", twelve, firstTen},
        {"three entries", {"甲", "乙", "丙"}, {"甲", "乙", "丙"}},
        {"one entry", {"只有一句"}, {"只有一句"}},
        {"no entries", {}, {""}},
        {"entry without words", {std::nullopt}, {""}},
        {"empty words", {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sets must match exactly, so every allowed entry has to turn up. With ten equally
        // likely entries, the chance that 200 draws miss any of them is about 10 * 0.9^200, some 7
        // in a billion.
        EXPECT_EQ(talk(c.entries, 200), c.expected);
    }
}

TEST_F(MainCharaTalkListTest, EveryFormOfAddressMarkIsReplacedByTheNickname) {
    struct Case {
        int gender;
        const char* words;
        const char* shown;
    };
    const Case cases[] = {
        {0, "%s和%s都在", "姐姐和姐姐都在"},
        {1, "%s和%s都在", "哥哥和哥哥都在"},
        {1, "%s%s", "哥哥哥哥"},
        {1, "没有称呼", "没有称呼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // The gender comes first because the nickname is put in when the talk is shown. With a
        // single entry every draw is taken modulo 1 and gives entry 0, so one talk is enough.
        AudioManager::getInstance()->setGender(c.gender);
        EXPECT_EQ(talk({std::string(c.words)}, 1), std::set<std::string>{c.shown});
    }
}

TEST(MainCharaStrReplaceTest, ReplacesLeftToRightWithoutSearchingInsertedText) {
    struct Case {
        std::string text, from, to, expected;
    };
    // The search resumes after the inserted text. In "aaa" the first two letters become b and the
    // single a left over no longer matches, giving "ba". Searching the inserted text again would
    // never finish for "%s" replaced by "%s%s". An empty search text leaves the string unchanged.
    const Case cases[] = {
        {"%s最棒了！", "%s", "哥哥", "哥哥最棒了！"},
        {"%s和%s", "%s", "姐姐", "姐姐和姐姐"},
        {"%s%s", "%s", "x", "xx"},
        {"a%sb", "%s", "%s%s", "a%s%sb"},  // the replacement holds the text found
        {"aaa", "aa", "b", "ba"},
        {"no mark", "%s", "哥哥", "no mark"},
        {"", "%s", "哥哥", ""},
        {"keep", "", "x", "keep"},
        {"%s!", "%s", "", "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.from + " -> " + c.to);
        std::string text = c.text;
        MainCharaSprite::strReplaceTxt(text, c.from, c.to);
        EXPECT_EQ(text, c.expected);
    }
}

// --- The story form ------------------------------------------------------------------------------

TEST_F(MainCharaSpriteTest, StoryFormBlinksItsFaceEvery4_9Seconds) {
    // The story form takes boy and costume from its arguments and not from the records, so no
    // raise is needed. Its number goes into the picture name as it is, without the small form's
    // plus one: 2 and 3 give boy02_body3.png.
    MainCharaSprite* sprite = onStage(MainCharaSprite::createNormal("face1", 2, 3));
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(shows(sprite, "img/boy02_body3.png"));
    EXPECT_EQ(sprite->getNowFile(), "face1");
    EXPECT_EQ(sprite->getNowNumber(), 2);
    eng::Sprite* f = face(sprite);
    ASSERT_TRUE(f);
    const eng::Size& body = sprite->getContentSize();
    EXPECT_EQ(f->getPosition(), eng::Vec2(body.width / 2, body.height / 2));
    EXPECT_EQ(f->getLocalZOrder(), kFace);

    // _1, _2, _3, _2, _1 for 0.18 s each, then _1 through a 4.0 s pause.
    struct Sample {
        double t;
        int picture;
    };
    const double cycle = 4.9;
    // The samples fall in the middle of the 0.18 s steps: 0.27 s lies in the second, from 0.18 to
    // 0.36. Five steps take 0.9 s and the pause brings the cycle to 4.9 s.
    const Sample samples[] = {
        {0.1, 1},
        {0.27, 2},
        {0.45, 3},
        {0.63, 2},
        {0.81, 1},
        {3.0, 1},
        {cycle + 0.1, 1},
        {cycle + 0.27, 2},
        {cycle + 0.45, 3},
        {cycle + 2.0, 1},
        {4 * cycle + 0.45, 3},
    };
    for (const Sample& s : samples) {
        stepTo(s.t);
        SCOPED_TRACE(s.t);
        EXPECT_TRUE(shows(f, format("img/boy02_face1_%d.png", s.picture)));
    }
}

// The key measured is the two-digit number, an underscore and the face name, so "face10" for boy 3
// becomes "03_face10" with 9 bytes and still blinks. The length also decides the picture name: a
// blinking face starts at _1, while a still face has no number suffix.
TEST_F(MainCharaSpriteTest, FaceKeysLongerThanNineBytesStandStill) {
    struct Case {
        const char* face;
        const char* firstPicture;
        const char* blinkPicture;  // shown 0.27 s later; null for a still face
    };
    const Case cases[] = {
        {"face2", "img/boy03_face2_1.png", "img/boy03_face2_2.png"},     // 8 bytes
        {"face10", "img/boy03_face10_1.png", "img/boy03_face10_2.png"},  // exactly 9
        {"shocked", "img/boy03_shocked.png", nullptr},                   // 10
        {"laughing", "img/boy03_laughing.png", nullptr},                 // 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        MainCharaSprite* sprite = onStage(MainCharaSprite::createNormal(c.face, 3, 0));
        ASSERT_TRUE(sprite);
        eng::Sprite* f = face(sprite);
        EXPECT_TRUE(shows(f, c.firstPicture));
        EXPECT_EQ(f->getNumberOfRunningActions(), c.blinkPicture ? 1u : 0u);
        // Eight frames are 0.27 s, inside the second blink step, so a blinking face must show _2
        // by now.
        harness.stepFrames(8);
        EXPECT_TRUE(shows(f, c.blinkPicture ? c.blinkPicture : c.firstPicture));
        sprite->removeFromParent();
    }
}

TEST_F(MainCharaSpriteTest, FaceChangeReplacesTheFaceButKeepsTheFactoryArguments) {
    MainCharaSprite* sprite = onStage(MainCharaSprite::createNormal("face1", 1, 0));
    ASSERT_TRUE(sprite);
    eng::RefPtr<eng::Sprite> before = face(sprite);
    // charaFaceChange takes the whole key, number included, where createNormal took the face name
    // and the number apart. The same length rule applies: "01_laughing" has 11 bytes and stands
    // still, "01_face5" has 8 and starts at _1.
    sprite->charaFaceChange("01_laughing");
    EXPECT_NE(face(sprite), before.get());
    EXPECT_TRUE(shows(face(sprite), "img/boy01_laughing.png"));
    sprite->charaFaceChange("01_face5");
    EXPECT_TRUE(shows(face(sprite), "img/boy01_face5_1.png"));
    // The old face is gone and the story form has no balloon, so the face is the only child.
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getNowFile(), "face1");
    EXPECT_EQ(sprite->getNowNumber(), 1);
}

TEST_F(MainCharaSpriteTest, ColorOpacityTintsBodyAndFaceOnly) {
    raise(0, 0);
    MainCharaSprite* small = onStage(MainCharaSprite::create(3));
    MainCharaSprite* story = onStage(MainCharaSprite::createNormal("face3", 1, 1));
    ASSERT_TRUE(small && story);
    for (MainCharaSprite* sprite : {small, story}) {
        sprite->colorOpacity(true);
        EXPECT_EQ(sprite->getColor(), kDim);
        EXPECT_EQ(face(sprite)->getColor(), kDim);
        sprite->colorOpacity(false);
        EXPECT_EQ(sprite->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(face(sprite)->getColor(), eng::Color3B::WHITE);
    }
    small->colorOpacity(true);
    EXPECT_EQ(balloon(small)->getColor(), eng::Color3B::WHITE);
    // A face made after dimming starts white: the caller dims again.
    story->colorOpacity(true);
    story->charaFaceChange("01_face4");
    EXPECT_EQ(face(story)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(story->getColor(), kDim);
}

TEST_F(MainCharaSpriteTest, FactoriesYieldNullWhenTheBodyIsMissing) {
    EXPECT_EQ(MainCharaSprite::createNormal("face1", 7, 0), nullptr);
    EXPECT_EQ(MainCharaSprite::createNormal("face1", 1, 9), nullptr);
    raise(0, 9);
    EXPECT_EQ(MainCharaSprite::create(3), nullptr);
    // The log names the body picture, which ties the null result to the missing costume and not to
    // some other failure.
    EXPECT_TRUE(harness.logged("img/mini_chara01_body9.png"));
}

TEST_F(MainCharaSpriteTest, AStrayMainBoyNumberNamesThePicturesOfTheBoyTheRecordsRead) {
    // A save file can hold any main boy; the pictures follow the record the reads clamp to.
    for (const auto& [stray, boy] : {std::pair{-5, 0}, std::pair{7, 2}}) {
        SCOPED_TRACE(stray);
        // raise sets the main boy itself, so the stray number has to be stored after it. Reads
        // clamp -5 to boy 0 and 7 to boy 2, whose costume was just set. Naming pictures from the
        // raw 7 would ask for mini_chara08.
        raise(boy, 1);
        DataManager::getInstance()->setMainChara(stray);
        MainCharaSprite* sprite = onStage(MainCharaSprite::create(3));
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(shows(sprite, format("img/mini_chara%02d_body1.png", boy + 1)));
        EXPECT_TRUE(shows(face(sprite), format("img/mini_chara%02d_face1_0.png", boy + 1)));
    }
}

}  // namespace
