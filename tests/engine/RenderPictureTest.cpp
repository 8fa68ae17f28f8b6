// Pictures: the texture cache, sprites and their frames, sprite sheets, and missing pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"
#include "RenderTestKit.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace eng;
using namespace rendertest;

namespace {

// Checks picture loading from the texture cache up to drawn pixels. The fixture writes one
// four-colour picture and a sheet that names its cells, and the tests ask for them by file name,
// by rectangle or by frame name. They compare texture pointers and sizes first, then add sprites
// to the scene, render and probe points. Sprites and frames get their textures through the shared
// texture cache, so pointer equality stands for "same picture". Both caches are process-wide
// singletons and have to be emptied after each test.
class RenderPicture : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Four 10 x 10 cells side by side: red, green, blue, yellow.
        writePicture("sheet.png", 40, 10, [](int x, int) {
            // Integer division turns columns 0..9 into index 0 and 30..39 into index 3, so the
            // width of 40 must match the four entries.
            const Color4B cells[] = {kRed, kGreen, kBlue, kYellow};
            return cells[x / 10];
        });
        // The offsets follow the cell order, so "blue.png" at 20 covers columns 20..29. These
        // names exist as frames, not as files.
        writeSheet("sheet.plist", "sheet.png",
                   {{"red.png", 0}, {"green.png", 10}, {"blue.png", 20}, {"yellow.png", 30}});
    }

    // A sheet of 10 x 10 frames at the given x offsets.
    void writeSheet(const std::string& name, const std::string& texture,
                    const std::vector<std::pair<std::string, int>>& frames) const {
        // Names go into the XML unescaped, so they must not contain characters such as & or <.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>texture</key><string>" +
            texture + "</string><key>frames</key><dict>";
        // The offset is not checked against the picture, which lets a test describe a frame that
        // reaches past the edge.
        for (const auto& [frame, x] : frames) {
            xml += "<key>" + frame + "</key><dict><key>x</key><integer>" + std::to_string(x) +
                   "</integer><key>y</key><integer>0</integer><key>w</key><integer>10</integer>"
                   "<key>h</key><integer>10</integer></dict>";
        }
        xml += "</dict></dict></plist>\n";
        dir.write(name, xml);
    }

    // Frames are looked up by bare name, so a "blue.png" left behind would be found by the next
    // test that asks for one.
    void TearDown() override {
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
};

// A short name and the full path reach the same entry, whether adding, looking up or removing.
TEST_F(RenderPicture, TextureCacheLoadsOnceByFullPathAndRemovesByKey) {
    TextureCache& cache = TextureCache::getInstance();
    // A lookup does not load: the file is already on disk here, yet the answer is null until
    // addImage runs.
    EXPECT_EQ(cache.getTextureForKey("sheet.png"), nullptr);
    Texture2D* first = cache.addImage("sheet.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPixelsWide(), 40);
    EXPECT_EQ(first->getContentSize(), Size(40, 10));
    EXPECT_EQ(cache.addImage("sheet.png"), first);
    EXPECT_EQ(cache.addImage(dir / "sheet.png"), first);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // Removing an unknown key, short or full, leaves the loaded entry alone.
    cache.removeTextureForKey("absent.png");
    cache.removeTextureForKey(dir / "absent.jpg");
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // The entry was added by its short name and is removed by its full path.
    cache.removeTextureForKey(dir / "sheet.png");
    EXPECT_EQ(cache.getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_TRUE(cache.addImage("sheet.png"));
}

// The sprite holds its texture itself, so dropping the cache entry before the first draw does not
// matter. Centred on x = 300 and 40 wide, it spans 280..320, and the probes hit its first and last
// cells.
TEST_F(RenderPicture, SpriteKeepsItsPictureAfterTheCacheDropsIt) {
    RefPtr<Sprite> sprite = Sprite::create("sheet.png");
    ASSERT_TRUE(sprite);
    TextureCache::getInstance().removeTextureForKey("sheet.png");
    sprite->setPosition(300, 500);
    scene->addChild(sprite.get());
    render();
    EXPECT_EQ(at(281, 500), kRed);
    EXPECT_EQ(at(319, 500), kYellow);
}

// Fifteen failing requests leave two warnings: a bad name is reported once, whichever class asks
// for it and however often.
TEST_F(RenderPicture, MissingOrUndecodablePicturesYieldNullWithOneWarningPerName) {
    dir.write("broken.png", "this is not a picture");
    testkit::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sprite::create("missing.png"), nullptr);
        EXPECT_EQ(Sprite::create("broken.png"), nullptr);
        EXPECT_EQ(Sprite::create("missing.png", Rect(0, 0, 5, 5)), nullptr);
        EXPECT_EQ(Scale9Sprite::create("missing.png", Rect(0, 0, 5, 5), Rect(1, 1, 1, 1)), nullptr);
        EXPECT_EQ(SpriteFrame::create("broken.png", Rect(0, 0, 5, 5)), nullptr);
    }
    EXPECT_EQ(log.count(LogLevel::Warn), 2u);
    EXPECT_TRUE(log.contains("missing.png", LogLevel::Warn));
    EXPECT_TRUE(log.contains("broken.png", LogLevel::Warn));
}

// A failed load is not remembered as final; once the file exists, the same name works.
TEST_F(RenderPicture, PictureThatAppearsLaterLoadsOnTheNextRequest) {
    testkit::LogCapture log;
    EXPECT_EQ(Sprite::create("late.png"), nullptr);
    writeSolid("late.png", 4, 4, kRed);
    EXPECT_TRUE(Sprite::create("late.png"));
}

TEST_F(RenderPicture, AddingANullChildIsLoggedAndChangesNothing) {
    testkit::LogCapture log;
    scene->addChild(Sprite::create("missing.png"));
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the scene's default camera
    // The missing picture itself is reported as a warning, so the single error comes from
    // addChild.
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(RenderPicture, SpriteFromFileTakesTheWholePictureAndItsSize) {
    Sprite* s = Sprite::create("sheet.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 10));
    EXPECT_EQ(s->getContentSize(), Size(40, 10));
    EXPECT_EQ(s->getAnchorPoint(), anchor::Middle);
    // Columns 10..29 hold the green and blue cells. The part is drawn at 290..310, so 291 is green
    // and 309 is blue.
    Sprite* part = Sprite::create("sheet.png", Rect(10, 0, 20, 10));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getContentSize(), Size(20, 10));
    part->setPosition(300, 500);
    scene->addChild(part);
    render();
    EXPECT_EQ(at(291, 500), kGreen);
    EXPECT_EQ(at(309, 500), kBlue);
}

// Changing a texture by file name goes through the cache too. While "c" shows the sheet, the cache
// still holds "other.png", so switching back gives the very same pointer.
TEST_F(RenderPicture, SpritesOfOneFileShareOnePictureIdentity) {
    writeSolid("other.png", 4, 4, kRed);
    Sprite* a = Sprite::create("sheet.png");
    Sprite* b = Sprite::create("sheet.png");
    Sprite* c = Sprite::create("other.png");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_NE(a->getTexture(), c->getTexture());
    Texture2D* start = c->getTexture();
    c->setTexture("sheet.png");
    EXPECT_EQ(c->getTexture(), a->getTexture());
    c->setTexture("other.png");
    EXPECT_EQ(c->getTexture(), start);
}

// A swap by file name discards the old 10 x 10 rectangle and takes the whole 6 x 8 picture.
TEST_F(RenderPicture, TextureSwapByFileShowsTheWholeNewPicture) {
    writeSolid("small.png", 6, 8, kGreen);
    Sprite* s = Sprite::create("sheet.png", Rect(0, 0, 10, 10));
    s->setTexture("small.png");
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 6, 8));
    EXPECT_EQ(s->getContentSize(), Size(6, 8));

    testkit::LogCapture log;
    // A failed swap must leave the sprite as it was, with its old texture and size, and log a
    // warning.
    s->setTexture("absent.png");
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance().getTextureForKey("small.png"));
    EXPECT_EQ(s->getContentSize(), Size(6, 8));
    EXPECT_TRUE(log.contains("absent.png", LogLevel::Warn));
}

// The content size follows the rectangle. At 10 wide the sprite covers 295..305, so 306 already
// shows the background.
TEST_F(RenderPicture, TextureRectangleSetAndGetMovesTheShownPart) {
    Sprite* s = Sprite::create("sheet.png");
    s->setTextureRect(Rect(30, 0, 10, 10));
    EXPECT_EQ(s->getTextureRect(), Rect(30, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setPosition(300, 500);
    scene->addChild(s);
    render();
    EXPECT_EQ(at(300, 500), kYellow);
    EXPECT_EQ(at(306, 500), kBlack);
}

TEST_F(RenderPicture, SpriteWithOnlyARectangleIsASolidOfItsColour) {
    Sprite* s = Sprite::create();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTexture(), nullptr);
    // Centred on (300, 512), this rectangle fills the 600 x 1024 design area, which is why two
    // opposite corner pixels are probed.
    s->setTextureRect(Rect(0, 0, 600, 1024));
    s->setColor(Color3B(235, 232, 218));
    s->setPosition(300, 512);
    scene->addChild(s);
    Sprite* empty = Sprite::create();  // no rectangle: nothing to draw
    empty->setPosition(10, 10);
    scene->addChild(empty);
    render();
    EXPECT_EQ(at(0, 0), Color4B(235, 232, 218, 255));
    EXPECT_EQ(at(599, 1023), Color4B(235, 232, 218, 255));
}

TEST_F(RenderPicture, SheetFramesComeWithTheirTextureAndRectangle) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("sheet.plist", "sheet.png");
    SpriteFrame* blue = frames.getSpriteFrameByName("blue.png");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->getRect(), Rect(20, 0, 10, 10));
    // The frame points at the cached texture itself, not at a second load of the same file.
    EXPECT_EQ(blue->getTexture(), TextureCache::getInstance().getTextureForKey("sheet.png"));

    Sprite* s = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setPosition(300, 500);
    scene->addChild(s);
    render();
    EXPECT_EQ(at(300, 500), kGreen);

    // The sprite is already in the scene; the next render picks up the new frame without adding it
    // again.
    s->setSpriteFrame("yellow.png");
    render();
    EXPECT_EQ(at(300, 500), kYellow);
}

TEST_F(RenderPicture, SheetWithoutAnExplicitTextureUsesItsOwnEntry) {
    // With no texture argument, the picture comes from the "texture" key that writeSheet puts into
    // the plist.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame("red.png"));
}

// Both sheets define "blue.png". The later load replaces the frame and takes it over, so removing
// the first sheet must not take it away.
TEST_F(RenderPicture, RemovingASheetDropsOnlyItsFrames) {
    writeSheet("other.plist", "sheet.png", {{"other.png", 0}, {"blue.png", 30}});
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("sheet.plist", "sheet.png");
    frames.addSpriteFramesWithFile("other.plist", "sheet.png");
    frames.removeSpriteFramesFromFile("sheet.plist");

    // Capture starts after the loads and the removal, so the two warnings counted below belong to
    // the two failed lookups.
    testkit::LogCapture log;
    EXPECT_EQ(frames.getSpriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("green.png"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn), 2u);
    EXPECT_TRUE(log.contains("green.png", LogLevel::Warn));
    EXPECT_TRUE(frames.hasSpriteFrame("other.png"));
    // "blue.png" was replaced by the second sheet, so it stays with it.
    ASSERT_TRUE(frames.getSpriteFrameByName("blue.png"));
    // Offset 30 is the second sheet's entry; the first sheet had 20.
    EXPECT_EQ(frames.getSpriteFrameByName("blue.png")->getRect(), Rect(30, 0, 10, 10));

    frames.removeSpriteFramesFromFile("absent.plist");
    EXPECT_TRUE(frames.hasSpriteFrame("other.png"));
}

TEST_F(RenderPicture, BadSheetsAddNothingAndSayWhy) {
    // The XML stops in the middle, so it cannot be parsed as a plist.
    dir.write("broken.plist", "<plist><dict><key>frames</key>");
    writeSheet("nopicture.plist", "absent.png", {{"a.png", 0}});
    // A frame reaching past its picture is skipped; the others load.
    writeSheet("outside.plist", "sheet.png", {{"inside.png", 0}, {"outside.png", 35}});
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    testkit::LogCapture log;
    frames.addSpriteFramesWithFile("missing.plist", "sheet.png");
    frames.addSpriteFramesWithFile("broken.plist", "sheet.png");
    frames.addSpriteFramesWithFile("nopicture.plist");
    // "outside.png" would cover columns 35..44 of a picture 40 wide, so it is left out while
    // "inside.png" from the same sheet loads.
    frames.addSpriteFramesWithFile("outside.plist");
    EXPECT_TRUE(log.contains("missing.plist", LogLevel::Warn));
    EXPECT_TRUE(log.contains("broken.plist", LogLevel::Warn));
    EXPECT_TRUE(log.contains("nopicture.plist", LogLevel::Warn));
    EXPECT_TRUE(log.contains("outside.png", LogLevel::Warn));
    EXPECT_FALSE(frames.hasSpriteFrame("a.png"));
    EXPECT_FALSE(frames.hasSpriteFrame("outside.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("inside.png"));
}

// A frame counts as displayed when the sprite shows the same part of the same picture. At first
// the texture matches but the rectangle does not.
TEST_F(RenderPicture, FrameFromAFileAndARectangleAndFrameIdentity) {
    SpriteFrame* frame = SpriteFrame::create("sheet.png", Rect(10, 0, 10, 10));
    ASSERT_TRUE(frame);
    Sprite* s = Sprite::create("sheet.png", Rect(0, 0, 10, 10));
    EXPECT_FALSE(s->isFrameDisplayed(frame));
    s->setSpriteFrame(frame);
    EXPECT_TRUE(s->isFrameDisplayed(frame));
    EXPECT_EQ(s->getTextureRect(), Rect(10, 0, 10, 10));
    SpriteFrame* shown = s->getSpriteFrame();
    ASSERT_TRUE(shown);
    // Compared by content, since getSpriteFrame need not return the object that was set.
    EXPECT_TRUE(shown->isSameAs(*frame));
    // The cast selects the overload that takes a frame, not the one that takes a name. A null
    // frame leaves the current one showing.
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_TRUE(s->isFrameDisplayed(frame));
}

}  // namespace
