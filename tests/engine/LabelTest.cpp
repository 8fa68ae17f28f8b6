// Labels: creation and its failures, layout (size, "\n", wrapping, alignment, spacing, outline),
// letters and their reveal, and what a frame shows.
#include "engine/Label.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "Pictures.h"
#include "UiTestSupport.h"
#include "engine/Menu.h"

using eng::Color3B;
using eng::Color4B;
using eng::Label;
using eng::Size;
using eng::TextHAlignment;
using eng::TTFConfig;
using eng::Vec2;

namespace {

class LabelTest : public uitest::SceneTest {
protected:
    Label* make(const std::string& text, float size = 30) {
        Label* label = Label::createWithTTF(TTFConfig(uitest::fontPath(), size), text);
        // EXPECT is used because the fatal ASSERT form returns without a value and can't be used
        // in a function that returns one. Callers therefore still get a null label after a
        // failure.
        EXPECT_NE(label, nullptr);
        return label;
    }
};

// A file that failed once is remembered: another size, another overload or a path relative to the
// assets doesn't warn again. Four attempts on two files therefore give 2 warnings.
TEST_F(LabelTest, MissingOrRejectedFontYieldsNullWithOneWarningPerFile) {
    dir.write("notafont.otf", "this is not a font");
    harness.clearLog();
    EXPECT_EQ(Label::createWithTTF(TTFConfig(dir / "absent.otf", 30), "x"), nullptr);
    EXPECT_EQ(Label::createWithTTF(TTFConfig(dir / "absent.otf", 20), "y"), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", dir / "notafont.otf", 30), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", "notafont.otf", 30), nullptr);  // asset-relative
    EXPECT_EQ(harness.countLogged(eng::LogLevel::Warn), 2u);
    EXPECT_TRUE(harness.logged("absent.otf", eng::LogLevel::Warn));
    EXPECT_TRUE(harness.logged("notafont.otf", eng::LogLevel::Warn));
}

TEST_F(LabelTest, KindsAndSystemFontSize) {
    Label* ttf = make("a");
    EXPECT_EQ(ttf->getLabelType(), Label::Type::TTF);
    // The label was made at size 30 and still answers 12: this getter gives the size only for
    // system-font labels and a fixed default for the others.
    EXPECT_EQ(ttf->getSystemFontSize(), 12.f);
    EXPECT_EQ(ttf->getAnchorPoint(), eng::anchor::Middle);

    // An empty font name picks the default face.
    Label* system = Label::createWithSystemFont("59:50", "", 50);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getLabelType(), Label::Type::SystemFont);
    EXPECT_EQ(system->getSystemFontSize(), 50.f);
    // The default face is the demo face, so both measure alike.
    Label* same = Label::createWithTTF(TTFConfig(Label::kDefaultFontFile, 50), "59:50");
    EXPECT_EQ(system->getContentSize(), same->getContentSize());
    // A font name that is no file falls back to the default face too.
    Label* named = Label::createWithSystemFont("59:50", "Arial", 50);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getContentSize(), same->getContentSize());
}

TEST_F(LabelTest, ContentSizeFollowsEverySetStringAtOnce) {
    Label* label = make("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    float lastWidth = 0;
    // Each text adds one character, so the width must grow strictly while the height stays at one
    // line. No frame is stepped between, so setString() has to lay the text out at once, or
    // callers that place things by its size would use an old one.
    for (const char* text : {"一", "一二", "一二a", "一二a三"}) {
        label->setString(text);
        EXPECT_GT(label->getContentSize().width, lastWidth) << text;
        EXPECT_EQ(label->getContentSize().height, label->getLineHeight()) << text;
        lastWidth = label->getContentSize().width;
    }
    // Without text the size is zero in both directions; not even the height of an empty line
    // remains.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, LineBreaksAndLineSpacingSetTheHeight) {
    Label* one = make("一二三");
    Label* label = make("一二三\n一\n");
    const float line = label->getLineHeight();
    ASSERT_GT(line, 0);
    // Three lines (the last one empty); the widest sets the width.
    EXPECT_EQ(label->getContentSize(), Size(one->getContentSize().width, 3 * line));
    // Spacing goes between lines and not after the last one: three lines have two gaps, so 15 adds
    // 30.
    label->setLineSpacing(15);
    EXPECT_EQ(label->getContentSize().height, 3 * line + 2 * 15);
}

TEST_F(LabelTest, WrappingWidthBreaksChineseAnywhereAndLatinAtSpaces) {
    // The widths and line counts below are built from measured glyphs, so the cases don't depend
    // on the font's exact metrics.
    const float glyph = make("一")->getContentSize().width;
    const float line = make("一")->getLineHeight();
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const float word = make("abcd")->getContentSize().width;
    // The 1 added to each width leaves room for rounding, so that three glyphs surely fit, and is
    // far too little for a fourth.
    const Case cases[] = {
        {"一二三四五六七", glyph * 3 + 1, 3},  // 3 + 3 + 1
        {"一二三四五六", glyph * 3 + 1, 2},    // exactly two full lines
        {"abcd abcd abcd", word + 1, 3},       // one word per line, spaces dropped at the breaks
        {"abcdabcdabcd", word + 1, 3},         // a word longer than the width is cut
        {"一二三\n四", glyph * 10, 2},         // no wrap needed: only the break
        {"一二三", 0, 1},                      // 0: no wrapping
    };
    for (const Case& c : cases) {
        Label* label = make(c.text);
        label->setMaxLineWidth(c.width);
        EXPECT_EQ(label->getContentSize().height, c.lines * line) << c.text;
        // With a width of 0 there is no limit to check, so a bound that can't be reached takes its
        // place.
        EXPECT_LE(label->getContentSize().width, c.width > 0 ? c.width : 1e9f) << c.text;
    }
}

TEST_F(LabelTest, ClosingPunctuationNeverStartsALineNorOpeningEndsOne) {
    const float glyph = make("一")->getContentSize().width;
    struct Case {
        const char* text;
        int firstOfSecondLine;  // UTF-16 index
    };
    // The width has room for three glyphs, so without the rule each text would break at index 3,
    // as the last one does. In the second text both closing marks have to stay behind "三", so one
    // glyph moving down carries two marks with it.
    const Case cases[] = {
        {"一二三，四", 2},  // "，" would start line 2: "三" goes with it
        {"一二三。」四", 2},
        {"一二「三四", 2},  // "「" would end line 1: it goes down with "三"
        {"一二三四五", 3},  // plain text breaks where it overflows
    };
    for (const Case& c : cases) {
        Label* label = make(c.text);
        label->setMaxLineWidth(glyph * 3 + 1);
        const float firstLine = label->getLetter(0)->getPosition().y;
        for (int i = 0; i < label->getStringLength(); ++i) {
            eng::Sprite* letter = label->getLetter(i);
            // Characters without ink have no letter sprite and therefore no position to compare.
            if (!letter)
                continue;
            // The y axis points up, so a lower line has a smaller y. The margin of 10 allows for
            // small differences in height between letters of one line.
            const bool below = letter->getPosition().y < firstLine - 10;
            EXPECT_EQ(below, i >= c.firstOfSecondLine) << c.text << " letter " << i;
        }
    }
}

TEST_F(LabelTest, DimensionWidthWrapsAndBecomesTheContentWidth) {
    // A height of 0 leaves the box free to grow downwards with the text. The width, once given, is
    // the content width exactly, even if no line fills it.
    Label* label = Label::createWithTTF("一二三四五六七八九十", uitest::fontPath(), 30,
                                        Size(100, 0), TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 100);
    EXPECT_GT(label->getContentSize().height, 2 * label->getLineHeight());
}

TEST_F(LabelTest, OutlineGrowsTheContentOnEverySide) {
    Label* plain = make("×3", 20);
    Label* outlined = make("×3", 20);
    outlined->enableOutline(Color4B(150, 120, 100, 255), 3);
    EXPECT_EQ(outlined->getOutlineWidth(), 3);
    // An outline of 3 is added on the left and on the right, so the width grows by 6; the same
    // goes for the height.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
    // Turning the outline off must give back the exact old size, so nothing may be left over from
    // it in the layout.
    outlined->disableOutline();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, StringLengthCountsUtf16Units) {
    struct Case {
        const char* text;
        int units;
    };
    // The unit is UTF-16, not bytes or characters: a character past U+FFFF takes two units. The
    // last text ends after two bytes of a three-byte sequence, which count for nothing, so only
    // "a" remains.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"一二a", 3},
        {"a\nb", 3},
        {"\xF0\x9F\x98\x80", 2},  // one character past U+FFFF
        {"a\xE4\xB8", 1},         // a character cut short is skipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.text)->getStringLength(), c.units) << c.text;
}

// Letters are looked up by the same UTF-16 index that getStringLength() counts in, so a loop over
// the length must expect null for blanks, line breaks and second halves.
TEST_F(LabelTest, LettersExistForInkedCharactersByUtf16Index) {
    // 0 一, 1 space, 2 二, 3 "\n", 4-5 one character past U+FFFF, 6 a
    Label* label = make(
        "一 二\n\xF0\x9F\x98\x80"
        "a");
    ASSERT_EQ(label->getStringLength(), 7);
    // The character at 4-5 has its letter at the first of its two units. Index 5 answers null,
    // which keeps a loop over all indexes from handling the same letter twice.
    const bool expected[] = {true, false, true, false, true, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(label->getLetter(i) != nullptr, expected[i]) << i;
    // An index outside the text, on either side, gives null and needs no check by the caller.
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_EQ(label->getLetter(7), nullptr);
    // The same sprite each time, until the text changes.
    EXPECT_EQ(label->getLetter(0), label->getLetter(0));
    // The red belongs to the old sprite. After setString() index 0 has a new letter that starts
    // white, so colours have to be set again after each change of text.
    label->getLetter(0)->setColor(Color3B::RED);
    label->setString("一二");
    ASSERT_NE(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B::WHITE);
}

TEST_F(LabelTest, LettersStartWhiteAndOpaqueWhateverTheLabelsLook) {
    Label* label = make("一二");
    // A letter doesn't take over the label's colour or opacity in its getters: it answers white
    // and 255 although the label is tinted and fully transparent.
    label->setColor(Color3B(80, 94, 102));
    label->setOpacity(0);
    EXPECT_EQ(label->getLetter(1)->getColor(), Color3B::WHITE);
    EXPECT_EQ(label->getLetter(1)->getOpacity(), 255);
    label->getLetter(1)->setOpacity(255);
    EXPECT_EQ(label->getOpacity(), 0);  // the label keeps its own value
}

TEST_F(LabelTest, LettersSitWhereTheirCharactersAre) {
    Label* label = make("一一\n一");
    const float width = label->getContentSize().width;
    const float height = label->getContentSize().height;
    const Vec2 first = label->getLetter(0)->getPosition();
    const Vec2 second = label->getLetter(1)->getPosition();
    // The line break takes index 2, so the second line starts at index 3.
    const Vec2 third = label->getLetter(3)->getPosition();
    EXPECT_LT(first.x, width / 2);
    // Positions are measured inside the label's own box from its lower left corner, which is why
    // they can be compared with half its width and height.
    EXPECT_GT(second.x, width / 2);
    EXPECT_EQ(first.y, second.y);
    EXPECT_GT(first.y, height / 2);
    EXPECT_LT(third.y, height / 2);
    // With no alignment given the lines start at the left, so both first letters share one x.
    EXPECT_EQ(third.x, first.x);
}

// --- Frames ---------------------------------------------------------------------------------

class LabelFrameTest : public LabelTest {
protected:
    // The bounding box of pixels brighter than black in the frame, design coordinates.
    struct Box {
        // The starting values lie outside any frame, so the first bright pixel sets all four
        // sides. A maxX still at -1 means that none was found.
        int minX = 100000, minY = 100000, maxX = -1, maxY = -1;
        bool empty() const { return maxX < 0; }
    };
    // The upper bounds are left out of the scan, so two regions that share an edge don't both
    // count the pixels on it.
    Box inkBox(int x0, int y0, int x1, int y1) {
        Box box;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color4B p = pixelAt(static_cast<float>(x), static_cast<float>(y));
                // The threshold is on the sum of the three channels, so nearly black pixels, such
                // as the faint edge of a glyph, don't count as ink.
                if (p.r + p.g + p.b < 60)
                    continue;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
        return box;
    }
    // The brightest pixel of a region: a glyph's solid middle shows the colour drawn.
    Color4B brightest(int x0, int y0, int x1, int y1) {
        // Only a strictly brighter pixel replaces the best one, so a region that is black all over
        // gives (0, 0, 0, 0) and the first of equal pixels wins.
        Color4B best(0, 0, 0, 0);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color4B p = pixelAt(static_cast<float>(x), static_cast<float>(y));
                if (p.r + p.g + p.b > best.r + best.g + best.b)
                    best = p;
            }
        }
        return best;
    }
};

TEST_F(LabelFrameTest, TextIsDrawnInTheLabelsColourInsideItsBox) {
    Label* label = make("一二三", 40);
    label->setColor(Color3B(255, 0, 0));
    // The anchor is the middle by default, so the box reaches half the size to each side of (300,
    // 500).
    label->setPosition(300, 500);
    layer->addChild(label);
    const Size size = label->getContentSize();
    const Box box = inkBox(200, 400, 400, 600);
    ASSERT_FALSE(box.empty());
    // One pixel of slack allows for rounding, since the box may lie between whole pixels.
    EXPECT_GE(box.minX, 300 - size.width / 2 - 1);
    EXPECT_LE(box.maxX, 300 + size.width / 2 + 1);
    EXPECT_GE(box.minY, 500 - size.height / 2 - 1);
    EXPECT_LE(box.maxY, 500 + size.height / 2 + 1);
    const Color4B ink = brightest(200, 400, 400, 600);
    // Blended edges only get darker versions of the ink, so a red label must show no green or blue
    // even in its brightest pixel.
    EXPECT_EQ(ink.g, 0);
    EXPECT_EQ(ink.b, 0);
    EXPECT_GT(ink.r, 200);
}

// getOpacity() of an untouched letter already answers 255, yet such a letter stays hidden under a
// transparent label. It is the call to setOpacity() that gives it an opacity of its own, so a
// reveal has to make that call even with the value 255.
TEST_F(LabelFrameTest, AtOpacityZeroOnlyLettersGivenAnOpacityShowInTheirColour) {
    Label* label = make("一一一", 40);
    // With the lower left corner at (100, 500), letter i starts at 100 + i * third.
    label->setAnchorPoint(eng::anchor::BottomLeft);
    label->setPosition(100, 500);
    label->setOpacity(0);
    label->getLetter(0)->setColor(Color3B(0, 0, 255));  // coloured, not revealed
    label->getLetter(1)->setOpacity(255);               // revealed in the label's colour
    label->getLetter(2)->setColor(Color3B(0, 255, 0));  // coloured and revealed
    label->getLetter(2)->setOpacity(255);
    layer->addChild(label);

    const int h = static_cast<int>(label->getContentSize().height);
    // The three glyphs are the same and equally wide, so each takes a third of the width and can
    // be checked on its own.
    const int third = static_cast<int>(label->getContentSize().width / 3);
    EXPECT_TRUE(inkBox(100, 500, 100 + third, 500 + h).empty());
    const Color4B second = brightest(100 + third, 500, 100 + 2 * third, 500 + h);
    EXPECT_GT(second.r, 200);
    EXPECT_GT(second.g, 200);
    EXPECT_GT(second.b, 200);
    const Color4B last = brightest(100 + 2 * third, 500, 100 + 3 * third, 500 + h);
    EXPECT_EQ(last.r, 0);
    EXPECT_GT(last.g, 200);
    EXPECT_EQ(last.b, 0);
}

TEST_F(LabelFrameTest, ChangesAfterAFrameShowInTheNextOne) {
    Label* label = make("一一", 40);
    label->setAnchorPoint(eng::anchor::BottomLeft);
    label->setPosition(100, 500);
    label->setOpacity(0);
    layer->addChild(label);
    const int h = static_cast<int>(label->getContentSize().height);
    const int half = static_cast<int>(label->getContentSize().width / 2);
    // pixelAt() keeps reading the same frame while `frameRead` is set. Each change below has to be
    // followed by this, or the checks would look at the picture from before the change.
    const auto redraw = [&] { frameRead = false; };

    EXPECT_TRUE(inkBox(100, 500, 100 + 2 * half, 500 + h).empty());
    label->getLetter(0)->setOpacity(255);  // a reveal tick
    redraw();
    EXPECT_FALSE(inkBox(100, 500, 100 + half, 500 + h).empty());
    EXPECT_TRUE(inkBox(100 + half, 500, 100 + 2 * half, 500 + h).empty());
    // The letter was revealed above; hiding it must win over its opacity.
    label->getLetter(0)->setVisible(false);
    redraw();
    EXPECT_TRUE(inkBox(100, 500, 100 + half, 500 + h).empty());
    // From here the label itself is opaque. The checks look at the right half only, because the
    // first letter is still hidden.
    label->setOpacity(255);
    label->setColor(Color3B(0, 255, 0));
    redraw();
    EXPECT_GT(brightest(100 + half, 500, 100 + 2 * half, 500 + h).g, 200);
    EXPECT_EQ(brightest(100 + half, 500, 100 + 2 * half, 500 + h).r, 0);
    label->setString("");
    redraw();
    EXPECT_TRUE(inkBox(100, 500, 100 + 2 * half, 500 + h).empty());
}

TEST_F(LabelFrameTest, ALetterKeptPastItsTextOrItsLabelIsHarmless) {
    // This reference keeps the sprite alive after the label has let go of it, so the calls below
    // act on a real object that no longer has a text behind it.
    eng::RefPtr<eng::Sprite> kept;
    {
        Label* label = make("一二", 40);
        layer->addChild(label);
        kept = label->getLetter(0);
        label->setString("三");  // the old letter is no longer the label's
        // The change is made to a letter whose text is gone, and a frame is drawn right after, so
        // it must not reach into the label's new layout.
        kept->setColor(Color3B::RED);
        renderFrame();
        layer->removeAllChildren();
        stepFrames(1);  // the label goes
    }
    // By now the label is destroyed too, so the letter must work as a plain sprite that keeps its
    // own value.
    kept->setOpacity(10);
    EXPECT_EQ(kept->getOpacity(), 10);
}

TEST_F(LabelFrameTest, HorizontalAlignmentPlacesShortLinesInTheBox) {
    struct Case {
        TextHAlignment alignment;
        int expectedCentre;  // x of the short line's ink centre, the box being 300 wide from 150
    };
    // A glyph of size 40 is about 40 wide, so its centre lies 20 from the edge it is aligned to:
    // 170 at the left and 430 at the right.
    const Case cases[] = {{TextHAlignment::Left, 150 + 20},
                          {TextHAlignment::Center, 300},
                          {TextHAlignment::Right, 450 - 20}};
    for (const Case& c : cases) {
        layer->removeAllChildren();
        // Without this the second and third case would read the frame drawn for the case before.
        frameRead = false;
        Label* label =
            Label::createWithTTF("一", uitest::fontPath(), 40, Size(300, 0), c.alignment);
        label->setAnchorPoint(eng::anchor::BottomLeft);
        label->setPosition(150, 500);
        layer->addChild(label);
        const Box box = inkBox(100, 480, 500, 560);
        ASSERT_FALSE(box.empty());
        // The tolerance of 4 covers glyphs whose ink isn't exactly centred in the room they take.
        EXPECT_NEAR((box.minX + box.maxX) / 2.0, c.expectedCentre, 4)
            << static_cast<int>(c.alignment);
    }
}

TEST_F(LabelFrameTest, OutlineIsDrawnAroundTheText) {
    Label* label = make("一", 40);
    label->setColor(Color3B::WHITE);
    label->enableOutline(Color4B(0, 0, 255, 255), 3);
    label->setPosition(300, 500);
    layer->addChild(label);
    const Box box = inkBox(250, 450, 350, 550);
    ASSERT_FALSE(box.empty());
    // The stroke of "一" is a few pixels high; its outline shows blue above and below it.
    const int midX = (box.minX + box.maxX) / 2;
    // Read one pixel inside the box, since its outermost row may be a blend of outline and
    // background. The y axis points up, so maxY is the top.
    const Color4B top = pixelAt(static_cast<float>(midX), static_cast<float>(box.maxY - 1));
    const Color4B bottom = pixelAt(static_cast<float>(midX), static_cast<float>(box.minY + 1));
    EXPECT_GT(top.b, 150);
    // Red tells the two colours apart: the white text has as much red as blue, the outline has
    // none.
    EXPECT_LT(top.r, 100);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 100);
}

}  // namespace

namespace {

// A strip of 11 cells of 25 x 25 from "0": cell i is filled with the grey 20 * (i + 1).
class CharMapTest : public uitest::SceneTest {
protected:
    // Eleven cells of 25 make the 275 pixels of width. Each cell has a grey of its own, 20 for
    // cell 0 and 220 for cell 10, so one pixel is enough to tell which cell was drawn.
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(testkit::writePicture(dir / "number.png", 275, 25, [](int x, int) {
            const auto grey = static_cast<uint8_t>(20 * (x / 25 + 1));
            return eng::Color4B(grey, grey, grey, 255);
        }));
    }
};

TEST_F(CharMapTest, EachCharacterTakesOneCellAndColonShowsTheCellAfterNine) {
    eng::Label* label = eng::Label::createWithCharMap("number.png", 25, 25, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), eng::Label::Type::CharMap);
    EXPECT_EQ(label->getSystemFontSize(), 12.f);
    // The cell is the character's distance from the first one, here '0'. In ASCII ':' comes right
    // after '9', which gives 10 and so the last cell.
    label->setString(":90");
    EXPECT_EQ(label->getContentSize(), eng::Size(75, 25));
    EXPECT_NE(label->getLetter(0), nullptr);
    label->setAnchorPoint(eng::anchor::BottomLeft);
    label->setPosition(100, 100);
    layer->addChild(label);
    // The label starts at x 100, so the cells cover 100-125, 125-150 and 150-175. The points read
    // are near their centres, away from the edges.
    EXPECT_EQ(pixelAt(112, 112).r, 220);  // ":" is cell 10
    EXPECT_EQ(pixelAt(137, 112).r, 200);  // "9"
    EXPECT_EQ(pixelAt(162, 112).r, 20);   // "0"
}

TEST_F(CharMapTest, AMissingPictureOrABadCellSizeYieldsNull) {
    harness.clearLog();
    EXPECT_EQ(eng::Label::createWithCharMap("absent.png", 25, 25, '0'), nullptr);
    // The picture exists here, so the zero cell width alone must be enough for null.
    EXPECT_EQ(eng::Label::createWithCharMap("number.png", 0, 25, '0'), nullptr);
    EXPECT_TRUE(harness.logged("absent.png", eng::LogLevel::Warn));
}

}  // namespace

namespace {

// Builds its own harness and scene instead of using the fixture, with a plain label and one inside
// a menu item. Paths start at the running scene, so nothing can be found before runWithScene().
TEST(LabelHarnessTest, TheHarnessReadsTheTextOfALabelFoundByPath) {
    testkit::Harness harness;
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* talk = eng::Layer::create();
    scene->addChild(talk, 68, 68);
    eng::Node* frame = eng::Node::create();
    talk->addChild(frame, 0, "waku");
    Label* label = Label::createWithTTF(TTFConfig(uitest::fontPath(), 30), "你好");
    frame->addChild(label, 69, 69);
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(
        Label::createWithTTF(TTFConfig(uitest::fontPath(), 30), "？？？"));
    frame->addChild(eng::Menu::create({item}), 0, "rows");
    // The tag is what the path "rows/3" looks for; the item had none when the menu was created.
    item->setTag(3);
    eng::Director::getInstance()->runWithScene(scene);

    EXPECT_EQ(harness.text("68/waku/69"), std::optional<std::string>("你好"));
    // The new text must be readable at once, without a frame being stepped.
    label->setString("再见");
    EXPECT_EQ(harness.text("68/waku/69"), std::optional<std::string>("再见"));
    // The path ends at the menu item and not at the label inside it, so the harness has to read an
    // item's text through its label.
    EXPECT_EQ(harness.text("rows/3"), std::optional<std::string>("？？？"));
    EXPECT_EQ(harness.text("68/waku"), std::nullopt);  // not a label
    EXPECT_EQ(harness.text("68/waku/70"), std::nullopt);
}

}  // namespace
