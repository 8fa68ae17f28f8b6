// LabelRPG typing on its "textTimer", stepped 0.04 s at a time on a running scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Config.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/Layer.h"

namespace {

// Checks a label that shows its text one character per tick in two ways: by growing the shown
// string prefix by prefix, or by revealing the letters of a text already laid out in full. The
// fixture starts a harness on a temporary asset root and puts each label in the running scene. The
// tests then start the typing, step the director by the typing interval and compare what is shown
// after every step. Whether typing is still going on is read from the label's schedule, not from
// its text. The second fixture reuses the first and adds a text with hidden, partly coloured
// letters.
constexpr float kInterval = 0.04f;
// Relative to the asset root. The link in FontAssets and the TTFConfig in makeLabel both use it,
// so they have to agree.
constexpr const char* kFont = "fonts/lanobePOP.otf";
// The face the demo pack ships under the game's font name.
constexpr const char* kSystemFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// An asset root holding only the game's font, for as long as a test runs.
struct FontAssets {
    FontAssets() {
        // The link needs its parent directory to exist. Both calls throw on failure, so a bad
        // setup stops the test before a label is made.
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::create_symlink(kSystemFace, root / kFont);
    }
    testkit::TempDir root;
};

testkit::BootOptions withAssets(const testkit::TempDir& root) {
    testkit::BootOptions options;
    options.assets = root.path();
    return options;
}

class LabelRPGTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    // A label as every caller makes it, in the running scene, pinned at `corner`.
    LabelRPG* makeLabel(const std::string& text = "", eng::Vec2 corner = {20, 300}) {
        // A maximum line width of 0 leaves lines unwrapped. A failed creation is passed on as null
        // before the scene is touched, and callers assert on it.
        LabelRPG* label =
            LabelRPG::createWithTTF(eng::TTFConfig(kFont, 30), text, eng::TextHAlignment::Left, 0);
        if (!label)
            return nullptr;
        label->setOriginalPosition(corner);
        scene->addChild(label, 69, 69);
        return label;
    }

    // Each frame lasts exactly the interval the tests give the typing timer, so one tick means one
    // typing step.
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            eng::Director::getInstance()->stepFrame(kInterval);
    }
    static bool typing(const LabelRPG* label) { return label->isScheduled("textTimer"); }

    // The text's top-left corner in the parent's space.
    static eng::Vec2 topLeft(const LabelRPG* label) {
        // The y axis points up, so the top edge lies (1 - a.y) of the height above the position.
        // With anchor (0.5, 0.5), size 100 x 40 and position (70, 280), the result is (20, 300).
        const eng::Size& s = label->getContentSize();
        const eng::Vec2& a = label->getAnchorPoint();
        return {label->getPositionX() - a.x * s.width,
                label->getPositionY() + (1 - a.y) * s.height};
    }

    // Declared before the harness because members are built in order: the asset root exists when
    // the harness receives its path, and is removed only after the harness is destroyed.
    FontAssets assets;
    testkit::Harness harness{withAssets(assets.root)};
    eng::Scene* scene = nullptr;
};

TEST_F(LabelRPGTest, CreatesALabelAsEveryCallerNeedsIt) {
    LabelRPG* label = makeLabel("你好");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "你好");
    EXPECT_EQ(label->getLabelType(), eng::Label::Type::TTF);
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::Left);
    EXPECT_EQ(label->getVerticalAlignment(), eng::TextVAlignment::Top);
    EXPECT_FLOAT_EQ(label->getLineSpacing(), 15.f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 0.f);
    // Stays 12 although the TTF size is 30. The pinned-corner test derives its offset of 6 from
    // this value.
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12.f);
    EXPECT_EQ(label->getPosition(), eng::Vec2(20, 300));
    EXPECT_FALSE(typing(label));

    LabelRPG* wrapped =
        LabelRPG::createWithTTF(eng::TTFConfig(kFont, 30), "", eng::TextHAlignment::Center, 500);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_FLOAT_EQ(wrapped->getMaxLineWidth(), 500.f);
    EXPECT_EQ(wrapped->getHorizontalAlignment(), eng::TextHAlignment::Center);
}

TEST_F(LabelRPGTest, YieldsNullForAMissingOrRejectedFont) {
    // A real file with unusable contents, so the loop covers both a path that does not exist and a
    // font that cannot be parsed.
    std::ofstream(assets.root / "fonts/broken.otf") << "not a font";
    for (const char* font : {"fonts/missing.otf", "fonts/broken.otf"}) {
        EXPECT_EQ(
            LabelRPG::createWithTTF(eng::TTFConfig(font, 30), "你好", eng::TextHAlignment::Left, 0),
            nullptr)
            << font;
    }
}

TEST_F(LabelRPGTest, PrefixModeTypesOneUtf8CharacterPerTick) {
    LabelRPG* label = makeLabel();
    ASSERT_NE(label, nullptr);
    label->setStringWithRunText("你好A", kInterval);
    EXPECT_TRUE(typing(label));

    const char* shown[] = {"你", "你好", "你好A"};
    for (const char* expected : shown) {
        tick();
        EXPECT_EQ(label->getString(), expected);
        EXPECT_TRUE(typing(label));
    }
    // Showing the last character does not end the typing. The timer needs one more tick to find
    // nothing left, so three characters take four ticks.
    tick();
    EXPECT_FALSE(typing(label));
    EXPECT_EQ(label->getString(), "你好A");
}

// The lead byte gives the length of the step: C3 takes two bytes, E4 three and F0 four. In the
// cut-short case the step from offset 1 leads to 4, past the 3 bytes present, and the remaining
// bytes are shown as they are.
TEST_F(LabelRPGTest, PrefixModeStepsByTheLeadByteAlone) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> shown;  // after each tick until the text is whole
    } cases[] = {
        {"two-byte", "\xC3\xA9x", {"\xC3\xA9", "\xC3\xA9x"}},
        {"four-byte", "\xF0\x9F\x8E\xB5!", {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5!"}},
        // A last character cut short steps past the end, which ends the typing too.
        {"cut short", "A\xE4\xBD", {"A", "A\xE4\xBD"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        LabelRPG* label = makeLabel();
        ASSERT_NE(label, nullptr);
        label->setStringWithRunText(c.text, kInterval);
        for (const std::string& expected : c.shown) {
            tick();
            EXPECT_EQ(label->getString(), expected) << c.name;
        }
        // The closing tick after the whole text. For the empty text it is the first tick, and it
        // already ends the typing.
        tick();
        EXPECT_FALSE(typing(label)) << c.name;
        label->removeFromParent();
    }
}

TEST_F(LabelRPGTest, ThePinnedCornerStaysPutAsLinesAreAdded) {
    const eng::Vec2 corner(20, 600);
    LabelRPG* label = makeLabel("", corner);
    ASSERT_NE(label, nullptr);
    label->setStringWithRunText("第一\n第二行\nAB", kInterval);

    // Half the system-font size (12) right of and below the stored point.
    const eng::Vec2 pinned(corner.x + 6, corner.y - 6);
    // Starting from 0 makes the first character count as a height change, and the strict
    // comparison ignores ticks that only widen a line. Two line breaks therefore give three
    // changes.
    float lastHeight = 0;
    int heightChanges = 0;
    while (typing(label)) {
        tick();
        EXPECT_NEAR(topLeft(label).x, pinned.x, 1e-3) << label->getString();
        EXPECT_NEAR(topLeft(label).y, pinned.y, 1e-3) << label->getString();
        if (label->getContentSize().height > lastHeight) {
            ++heightChanges;
            lastHeight = label->getContentSize().height;
        }
    }
    EXPECT_EQ(label->getString(), "第一\n第二行\nAB");
    EXPECT_EQ(heightChanges, 3);  // one per line
}

TEST_F(LabelRPGTest, StopThenShowAllShowsTheWholeTextAndTypingIsOver) {
    LabelRPG* label = makeLabel();
    ASSERT_NE(label, nullptr);
    label->setStringWithRunText("今天也要加油", kInterval);
    tick();
    ASSERT_EQ(label->getString(), "今");

    label->stopSchedule();
    EXPECT_FALSE(typing(label));
    EXPECT_EQ(label->getString(), "今");  // stopping keeps what is shown
    // With true the whole string is set again, which prefix mode needs because the label holds
    // only "今" at this point.
    label->showAllText(true, COLOR_TEXT);
    EXPECT_EQ(label->getString(), "今天也要加油");
    EXPECT_NEAR(topLeft(label).y, 300 - 6, 1e-3);

    // A timer still running would cut the text back to a prefix during these ticks.
    tick(3);
    EXPECT_EQ(label->getString(), "今天也要加油");
}

TEST_F(LabelRPGTest, ShowAllWithoutStoppingLetsTheNextTickShowAPrefixAgain) {
    LabelRPG* label = makeLabel();
    ASSERT_NE(label, nullptr);
    label->setStringWithRunText("今天也要加油", kInterval);
    tick();
    label->showAllText(true, COLOR_TEXT);
    EXPECT_EQ(label->getString(), "今天也要加油");
    EXPECT_TRUE(typing(label));
    // Showing everything does not move the typing position. One character had been typed, so this
    // tick shows two, which is why callers stop the schedule first.
    tick();
    EXPECT_EQ(label->getString(), "今天");
}

TEST_F(LabelRPGTest, ANewStartTypesTheNewTextFromItsBeginning) {
    LabelRPG* label = makeLabel();
    ASSERT_NE(label, nullptr);
    label->setStringWithRunText("一二三", kInterval);
    tick(2);
    label->setStringWithRunText("ABC", kInterval);
    EXPECT_EQ(label->getString(), "一二");  // not cleared until the next tick
    // The new start resets the position; one kept from the two characters already typed would not
    // give "A" here.
    tick();
    EXPECT_EQ(label->getString(), "A");
}

TEST_F(LabelRPGTest, TheTimerEndsWithTheLabel) {
    LabelRPG* label = makeLabel();
    ASSERT_NE(label, nullptr);
    // Four characters are still pending after the first tick, so a timer that outlived the label
    // would have work to do in the ticks that follow.
    label->setStringWithRunText("一二三四五", kInterval);
    tick();
    label->removeFromParent();
    tick(10);  // the label is gone: no tick may reach it
    SUCCEED();
}

// The reveal mode: the caller lays out the whole text, colours letters and hides the label.
class LabelRPGRevealTest : public LabelRPGTest {
protected:
    void SetUp() override {
        // The base set-up comes first because makeLabel adds the label to the scene created there.
        LabelRPGTest::SetUp();
        label = makeLabel(kText);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->getStringLength(), 6);
        ASSERT_EQ(label->getLetter(2), nullptr);  // the space has no letter
        // A letter that is no longer white before the reveal starts, to check that the reveal
        // keeps such colours.
        label->getLetter(1)->setColor(COLOR_RED);
        label->setOpacity(0);
        // Hidden letters, so that each reveal shows.
        for (int i = 0; i < label->getStringLength(); ++i) {
            if (eng::Sprite* letter = label->getLetter(i))
                letter->setOpacity(0);
        }
    }

    // Letters 0..n-1 are revealed, the rest still hidden and white.
    void expectRevealed(int n) {
        // For n = 2, letter 0 is opaque in COLOR_TEXT, letter 1 is opaque and still red, and
        // letters 3 and 4 are transparent and white. Positions without a letter are skipped.
        for (int i = 0; i < label->getStringLength(); ++i) {
            eng::Sprite* letter = label->getLetter(i);
            if (!letter)
                continue;
            const eng::Color3B before = i == 1 ? COLOR_RED : eng::Color3B::WHITE;
            if (i < n) {
                EXPECT_EQ(letter->getOpacity(), 255) << "letter " << i;
                EXPECT_EQ(letter->getColor(), i == 1 ? COLOR_RED : COLOR_TEXT) << "letter " << i;
            } else {
                EXPECT_EQ(letter->getOpacity(), 0) << "letter " << i;
                EXPECT_EQ(letter->getColor(), before) << "letter " << i;
            }
        }
    }

    // Six positions: four characters, the space at 2 and the line break at 5.
    static constexpr const char* kText = "记录 上升\n";
    LabelRPG* label = nullptr;
};

TEST_F(LabelRPGRevealTest, RevealsOneLetterPerTickKeepingColouredLetters) {
    label->showRunText(kInterval, COLOR_TEXT);
    EXPECT_TRUE(typing(label));
    expectRevealed(0);
    // The space and the line break take a tick each, so the third tick reveals nothing new, and
    // the timer ends only on the seventh.
    for (int n = 1; n <= 6; ++n) {
        tick();
        expectRevealed(n);
        EXPECT_TRUE(typing(label));
    }
    tick();
    EXPECT_FALSE(typing(label));
    EXPECT_EQ(label->getString(), kText);
    EXPECT_EQ(label->getOpacity(), 0);  // the label's own opacity is the caller's
}

TEST_F(LabelRPGRevealTest, ShowAllRevealsTheRestWithoutRebuilding) {
    label->showRunText(kInterval, COLOR_TEXT);
    tick(2);
    label->stopSchedule();
    // With false the string is left alone and only the letters change. Letter 1 being red
    // afterwards shows that its colour survived.
    label->showAllText(false, COLOR_TEXT);
    expectRevealed(6);
    EXPECT_FALSE(typing(label));
    EXPECT_EQ(label->getString(), kText);
}

}  // namespace
