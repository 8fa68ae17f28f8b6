// Pixel probes on the offscreen renderer: where nodes land and how they look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RenderTestKit.h"
#include "engine/DrawNode.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

using namespace eng;
using namespace rendertest;

namespace eng {

// Keeps sizes readable in test listings.
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

}  // namespace eng

namespace {

// Common fixture for the pixel tests. They write small flat-coloured pictures, place them at round
// coordinates and probe points just inside and just outside the expected edges, so a shift of a
// unit or two changes a probed colour.
class RenderPixel : public RenderTest {
protected:
    // The position is in the parent's coordinates, and a null parent means the scene. With the
    // default centre anchor, the position is the middle of the sprite. Returns null if the picture
    // cannot be loaded.
    Sprite* addSprite(const std::string& file, const Vec2& position, Node* parent = nullptr) {
        Sprite* s = Sprite::create(file);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(s) << file;
        if (!s)
            return nullptr;
        s->setPosition(position);
        (parent ? parent : scene.get())->addChild(s);
        return s;
    }
};

struct AnchorCase {
    // Also used as the test name suffix, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    // Fraction of the sprite's size, measured from its lower-left corner.
    Vec2 anchor;
};

// Keeps the case readable in test listings.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the anchor parameter to the pixel fixture, so TEST_P bodies can use both addSprite and
// GetParam.
class RenderAnchor : public RenderPixel, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RenderAnchor, SpriteCoversItsRectangleAroundTheAnchor) {
    writeSolid("box.png", 40, 20, kRed);
    Sprite* s = addSprite("box.png", Vec2(300, 500));
    // Changing the anchor leaves the position at (300, 500) and moves the rectangle around it.
    s->setAnchorPoint(GetParam().anchor);
    render();
    // For the anchor (0.5, 0.5) this gives left 280 and bottom 490, so the box spans 280..320 x
    // 490..510.
    float left = 300 - 40 * GetParam().anchor.x;
    float bottom = 500 - 20 * GetParam().anchor.y;
    // Just inside each corner, and just outside each side.
    EXPECT_EQ(at(left + 0.5f, bottom + 0.5f), kRed);
    // The box is 40 wide: 39.5 is the centre of its last pixel column and 40.5 that of the first
    // column beyond. Probing pixel centres keeps edge rounding out of the result.
    EXPECT_EQ(at(left + 39.5f, bottom + 0.5f), kRed);
    EXPECT_EQ(at(left + 0.5f, bottom + 19.5f), kRed);
    EXPECT_EQ(at(left + 39.5f, bottom + 19.5f), kRed);
    EXPECT_EQ(at(left - 0.5f, bottom + 10), kBlack);
    EXPECT_EQ(at(left + 40.5f, bottom + 10), kBlack);
    EXPECT_EQ(at(left + 20, bottom - 0.5f), kBlack);
    EXPECT_EQ(at(left + 20, bottom + 20.5f), kBlack);
}

INSTANTIATE_TEST_SUITE_P(EachAnchor, RenderAnchor,
                         ::testing::Values(AnchorCase{"Middle", anchor::Middle},
                                           AnchorCase{"MiddleTop", anchor::MiddleTop},
                                           AnchorCase{"MiddleBottom", anchor::MiddleBottom},
                                           AnchorCase{"MiddleLeft", anchor::MiddleLeft},
                                           AnchorCase{"MiddleRight", anchor::MiddleRight},
                                           AnchorCase{"TopLeft", anchor::TopLeft},
                                           AnchorCase{"TopRight", anchor::TopRight},
                                           AnchorCase{"BottomLeft", anchor::BottomLeft},
                                           AnchorCase{"BottomRight", anchor::BottomRight}),
                         [](const ::testing::TestParamInfo<AnchorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RenderPixel, ChildrenArePlacedFromTheParentsLowerLeftCornerAndScaleWithIt) {
    writeSolid("parent.png", 100, 100, kBlue);
    writeSolid("child.png", 10, 10, kRed);
    Sprite* parent = addSprite("parent.png", Vec2(300, 500));
    parent->setScale(2.f);
    // (10, 10) is in the parent's unscaled units; the scale of 2 turns it into 20 on screen.
    Sprite* child = addSprite("child.png", Vec2(10, 10), parent);
    ASSERT_TRUE(child);
    render();
    // Parent spans 200..400 x 400..600; the child's centre (10,10) of the parent is (220, 420)
    // and it is 20 wide.
    EXPECT_EQ(at(220, 420), kRed);
    // The child spans 210..230 on both axes, so 211 and 229 are just inside, while 208 and 232 lie
    // past its sides, where the parent shows.
    EXPECT_EQ(at(211, 411), kRed);
    EXPECT_EQ(at(229, 429), kRed);
    EXPECT_EQ(at(232, 420), kBlue);
    EXPECT_EQ(at(208, 420), kBlue);
}

TEST_F(RenderPixel, TintMultipliesThePictureAndOpacityBlendsOverWhatIsBelow) {
    writeSolid("white.png", 40, 40, kWhite);
    writeSolid("warm.png", 40, 40, Color4B(200, 100, 50, 255));
    Sprite* tinted = addSprite("white.png", Vec2(100, 100));
    tinted->setColor(Color3B(255, 0, 0));
    Sprite* multiplied = addSprite("warm.png", Vec2(200, 100));
    // Each channel is multiplied by 128/255: 200, 100 and 50 become about 100, 50 and 25.
    multiplied->setColor(Color3B(128, 128, 128));
    Sprite* faded = addSprite("white.png", Vec2(300, 100));
    // White at 128/255 over black gives 128 in each channel, while the result stays opaque.
    faded->setOpacity(128);
    Sprite* hidden = addSprite("white.png", Vec2(400, 100));
    hidden->setOpacity(0);
    // A solid sprite (texture rectangle only) takes its colour and opacity too.
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 40, 40));
    solid->setColor(Color3B(0, 255, 0));
    solid->setOpacity(64);
    solid->setPosition(500, 100);
    scene->addChild(solid);
    render();
    EXPECT_EQ(at(100, 100), kRed);
    // Blending rounds, so mixed colours are compared with a tolerance of 2; untouched and fully
    // covered pixels are compared exactly.
    EXPECT_PRED3(near, at(200, 100), Color4B(100, 50, 25, 255), 2);
    EXPECT_PRED3(near, at(300, 100), Color4B(128, 128, 128, 255), 2);
    EXPECT_EQ(at(400, 100), kBlack);
    EXPECT_PRED3(near, at(500, 100), Color4B(0, 64, 0, 255), 2);
}

// The parents are invisible through opacity alone, and one is tinted red as well. Their children
// must still come out opaque and white.
TEST_F(RenderPixel, OpacityAndColourDoNotCascadeToChildren) {
    writeSolid("white.png", 100, 100, kWhite);
    writeSolid("child.png", 20, 20, kWhite);
    Sprite* parent = addSprite("white.png", Vec2(300, 500));
    parent->setOpacity(0);
    parent->setColor(Color3B(255, 0, 0));
    // The parent spans 250..350, so its point (50, 50) is (300, 500) on screen and the child
    // covers 290..310.
    addSprite("child.png", Vec2(50, 50), parent);
    // The same check for a colour layer, whose opacity is the alpha of its colour.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 0), 100, 100);
    layer->setPosition(0, 0);
    scene->addChild(layer);
    addSprite("child.png", Vec2(50, 50), layer);
    render();
    EXPECT_EQ(at(300, 500), kWhite);
    // Inside the parent but beside the child: black shows that the parent itself drew nothing.
    EXPECT_EQ(at(260, 500), kBlack);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(at(10, 10), kBlack);
}

TEST_F(RenderPixel, ColourLayerFillsItsRectangleWithItsOpacity) {
    // Without a size the layer fills the whole design area; the probes take the centres of two
    // opposite corner pixels.
    LayerColor* full = LayerColor::create(Color4B(0, 0, 255, 255));
    scene->addChild(full);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 128), 100, 50);
    // A layer is placed by its lower-left corner, so this one spans 100..200 x 200..250. The
    // probes at 251 and 201 are just above it and just right of it.
    dim->setPosition(100, 200);
    scene->addChild(dim);
    render();
    EXPECT_EQ(at(0.5f, 0.5f), kBlue);
    EXPECT_EQ(at(599.5f, 1023.5f), kBlue);
    // Black at 128/255 leaves 127/255 of the blue below.
    EXPECT_PRED3(near, at(150, 225), Color4B(0, 0, 127, 255), 2);
    EXPECT_EQ(at(150, 251), kBlue);
    EXPECT_EQ(at(201, 225), kBlue);
}

TEST_F(RenderPixel, HigherZDrawsOnTopAndEqualZKeepsArrivalOrder) {
    writeSolid("red.png", 40, 40, kRed);
    writeSolid("green.png", 40, 40, kGreen);
    writeSolid("blue.png", 40, 40, kBlue);
    Sprite* top = Sprite::create("red.png");
    top->setPosition(100, 100);
    // Added first but with the higher z, so arrival order alone would put green on top. Red covers
    // 80..120 and green 90..130: they share x = 105, while 125 is green alone.
    scene->addChild(top, 5);
    Sprite* below = Sprite::create("green.png");
    below->setPosition(110, 100);
    scene->addChild(below, 1);
    // Both have the default z. Green covers 280..320 and blue 290..330, so the later blue wins at
    // 295.
    Sprite* first = addSprite("green.png", Vec2(300, 100));
    Sprite* second = addSprite("blue.png", Vec2(310, 100));
    ASSERT_TRUE(first && second);
    render();
    EXPECT_EQ(at(105, 100), kRed);
    EXPECT_EQ(at(125, 100), kGreen);
    EXPECT_EQ(at(295, 100), kBlue);
    EXPECT_EQ(at(285, 100), kGreen);
}

TEST_F(RenderPixel, InvisibleNodesHideTheirWholeSubtree) {
    writeSolid("red.png", 40, 40, kRed);
    Sprite* parent = addSprite("red.png", Vec2(100, 100));
    // The parent spans 80..120, so its point (100, 100) is (180, 180) on screen. The child lies
    // outside the parent's rectangle and needs a probe of its own.
    addSprite("red.png", Vec2(100, 100), parent);
    parent->setVisible(false);
    render();
    EXPECT_EQ(at(100, 100), kBlack);
    EXPECT_EQ(at(180, 180), kBlack);
}

TEST_F(RenderPixel, RotationTurnsClockwiseAroundTheAnchor) {
    writePicture("halves.png", 100, 20, [](int x, int) { return x < 50 ? kRed : kBlue; });
    Sprite* s = addSprite("halves.png", Vec2(300, 500));
    s->setRotation(90);
    render();
    // Clockwise by 90 degrees: the left half now points up.
    EXPECT_EQ(at(300, 540), kRed);
    EXPECT_EQ(at(300, 460), kBlue);
    EXPECT_EQ(at(340, 500), kBlack);
    // The angle is absolute, not added to the last one: -90 after 90 gives a quarter turn
    // counterclockwise, not the upright picture.
    s->setRotation(-90);
    render();
    EXPECT_EQ(at(300, 540), kBlue);
    EXPECT_EQ(at(300, 460), kRed);
    // 540 degrees is a full turn plus a half, so it must look like 180: the red left half ends on
    // the right.
    s->setRotation(180 + 360);
    render();
    EXPECT_EQ(at(260, 500), kBlue);
    EXPECT_EQ(at(340, 500), kRed);
}

TEST_F(RenderPixel, FlipsMirrorThePictureButNotTheChildren) {
    // Picture rows count down from the top while scene y counts up, so y < 20 is the upper half on
    // screen.
    writePicture("quads.png", 40, 40, [](int x, int y) {
        return y < 20 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kYellow);
    });
    writeSolid("dot.png", 4, 4, kWhite);
    // Colours expected on screen in each quarter once the flips are applied.
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kYellow},
        {true, false, kGreen, kRed, kYellow, kBlue},
        {false, true, kBlue, kYellow, kRed, kGreen},
        {true, true, kYellow, kBlue, kGreen, kRed},
    };
    Sprite* s = addSprite("quads.png", Vec2(300, 500));
    // The dot covers 283..287 x 483..487, clear of the four quarter probes 10 units from the
    // centre.
    addSprite("dot.png", Vec2(5, 5), s);
    for (const Case& c : cases) {
        // Both flips are set in each round, so no case inherits a flip from the one before.
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        render();
        // The cases share the same assertion lines, so a failure needs this trace to tell which
        // flips were set.
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        EXPECT_EQ(at(290, 510), c.topLeft);
        EXPECT_EQ(at(310, 510), c.topRight);
        EXPECT_EQ(at(290, 490), c.bottomLeft);
        EXPECT_EQ(at(310, 490), c.bottomRight);
        // The child stays at the parent's lower-left corner.
        EXPECT_EQ(at(285, 485), kWhite);
    }
}

TEST_F(RenderPixel, NegativeScaleMirrorsLikeAFlipAndTwoMirrorsCancel) {
    writePicture("halves.png", 100, 20, [](int x, int) { return x < 50 ? kRed : kBlue; });
    Sprite* s = addSprite("halves.png", Vec2(300, 500));
    s->setScaleX(-1);
    render();
    EXPECT_EQ(at(270, 500), kBlue);
    EXPECT_EQ(at(330, 500), kRed);
    // The flip and the negative scale each mirror the picture once, so together they show it as it
    // was written.
    s->setFlippedX(true);
    render();
    EXPECT_EQ(at(270, 500), kRed);
    EXPECT_EQ(at(330, 500), kBlue);
    s->setFlippedX(false);
    s->setScaleX(1);
    // The picture is the same from top to bottom, so this mirror is not visible by itself. What
    // matters is that it does not reverse the direction of the turn: 90 degrees must still bring
    // the red half to the top.
    s->setScaleY(-1);
    s->setRotation(90);  // mirrored upside down, then turned: the left half still ends on top
    render();
    EXPECT_EQ(at(300, 530), kRed);
    EXPECT_EQ(at(300, 470), kBlue);
}

TEST_F(RenderPixel, ShearedQuadsDrawAsParallelograms) {
    // A child turned 45 degrees inside a parent stretched along x is no longer a rectangle.
    writeSolid("white.png", 40, 40, kWhite);
    Node* parent = Node::create();
    parent->setPosition(300, 500);
    // The parent stretches after the child's own turn. The turned square reaches 20 * 1.414 = 28.3
    // from its centre, and the stretch doubles that along x to 56.6.
    parent->setScaleX(2);
    scene->addChild(parent);
    Sprite* s = addSprite("white.png", Vec2(0, 0), parent);
    s->setRotation(45);
    render();
    // The square's corners land at (+-56.6, 0) and (0, +-28.3) around the centre.
    EXPECT_EQ(at(300, 500), kWhite);
    EXPECT_EQ(at(345, 500), kWhite);
    EXPECT_EQ(at(300, 522), kWhite);
    // Inside the bounding box but outside the slanted side: 30/56.6 + 20/28.3 is about 1.24, and
    // anything above 1 is outside. Filling the bounding box instead would turn this probe white.
    EXPECT_EQ(at(330, 520), kBlack);
    EXPECT_EQ(at(360, 500), kBlack);
    EXPECT_EQ(at(300, 532), kBlack);
}

TEST_F(RenderPixel, VerticalAxisRotationSquashesHorizontallyByItsCosine) {
    writeSolid("bar.png", 100, 20, kRed);
    Sprite* s = addSprite("bar.png", Vec2(300, 500));
    s->setRotation3DY(60);
    render();
    // cos 60 = 0.5: 50 wide around the centre.
    EXPECT_EQ(at(276, 500), kRed);
    EXPECT_EQ(at(324, 500), kRed);
    EXPECT_EQ(at(272, 500), kBlack);
    EXPECT_EQ(at(328, 500), kBlack);
    // Edge-on, the bar has no width left, so even the pixel beside its centre line stays black.
    s->setRotation3DY(90);
    render();
    EXPECT_EQ(at(300.5f, 500), kBlack);
    EXPECT_EQ(at(290, 500), kBlack);
}

// The nine-slice test picture: 30 x 30, 10-pixel corners red (top-left), green (top-right),
// blue (bottom-left), yellow (bottom-right); grey edges; white centre.
Color4B nineSlicePixel(int x, int y) {
    // Expects coordinates from 0 to 29 with y counting down from the top. (25, 4) gives column 2
    // and row 0, which is green.
    int col = x < 10 ? 0 : x < 20 ? 1 : 2;
    int row = y < 10 ? 0 : y < 20 ? 1 : 2;
    if (row == 0 && col == 0)
        return kRed;
    if (row == 0 && col == 2)
        return kGreen;
    if (row == 2 && col == 0)
        return kBlue;
    if (row == 2 && col == 2)
        return kYellow;
    if (row == 1 && col == 1)
        return kWhite;
    return kGrey;
}

// The parameter is the frame's content size. gtest finds the PrintTo for it through the argument's
// namespace, which is why that one sits in eng and not in the unnamed namespace.
class RenderNineSlice : public RenderPixel, public ::testing::WithParamInterface<Size> {};

TEST_P(RenderNineSlice, CornersKeepTheirSizeAtAnySize) {
    writePicture("frame.png", 30, 30, nineSlicePixel);
    Scale9Sprite* frame =
        Scale9Sprite::create("frame.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_TRUE(frame);
    // With the lower-left corner as anchor, the frame grows right and up from (20, 100), so its
    // left and bottom edges are the same for each size.
    frame->setAnchorPoint(anchor::BottomLeft);
    frame->setPosition(20, 100);
    frame->setContentSize(GetParam());
    scene->addChild(frame);
    render();
    float w = GetParam().width;
    float h = GetParam().height;
    const float l = 20, b = 100, r = 20 + w, t = 100 + h;
    // Each corner is 10 x 10 however big the frame is.
    for (float d : {0.5f, 9.5f}) {
        EXPECT_EQ(at(l + d, t - d), kRed) << d;
        EXPECT_EQ(at(r - d, t - d), kGreen) << d;
        EXPECT_EQ(at(l + d, b + d), kBlue) << d;
        EXPECT_EQ(at(r - d, b + d), kYellow) << d;
    }
    // Right past a corner lies an edge; the middle is the centre.
    EXPECT_EQ(at(l + 10.5f, t - 5), kGrey);
    // One pixel below the top-left corner piece. A corner stretched along y would still be red
    // here.
    EXPECT_EQ(at(l + 5, t - 10.5f), kGrey);
    EXPECT_EQ(at(r - 10.5f, b + 5), kGrey);
    // At a width of 31 the middle column is 11 wide, from 10 to 21, and the probe at 15.5 still
    // falls inside it.
    EXPECT_EQ(at(l + w / 2, b + h / 2), kWhite);
    EXPECT_EQ(at(r + 0.5f, b + h / 2), kBlack);
    EXPECT_EQ(at(l + w / 2, t + 0.5f), kBlack);
}

// The sizes cover the natural size, a stretch almost entirely along y, a large stretch on both
// axes and a wide, low frame.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderNineSlice,
                         ::testing::Values(Size(30, 30), Size(31, 200), Size(560, 230),
                                           Size(200, 40)),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // The casts keep a decimal point out of the test name, where gtest
                             // does not allow one; the second size becomes "31x200".
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_F(RenderPixel, NineSliceSmallerThanItsCornersShrinksThemWithoutOverlap) {
    writePicture("frame.png", 30, 30, nineSlicePixel);
    Scale9Sprite* frame =
        Scale9Sprite::create("frame.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    frame->setAnchorPoint(anchor::BottomLeft);
    frame->setPosition(100, 100);
    // Two 10-unit corners cannot fit side by side in 10 units. Drawn at full size, each would
    // cover the whole frame and the last one would hide the others, so each probe near a corner
    // must show its own colour.
    frame->setContentSize(Size(10, 10));
    scene->addChild(frame);
    render();
    EXPECT_EQ(at(101, 109), kRed);
    EXPECT_EQ(at(109, 109), kGreen);
    EXPECT_EQ(at(101, 101), kBlue);
    EXPECT_EQ(at(109, 101), kYellow);
    // One unit beyond the right side: the corners must not spill out of the content size either.
    EXPECT_EQ(at(111, 105), kBlack);
}

TEST_F(RenderPixel, NineSliceCutsASourceRectangleAndPlacesChildrenInItsContent) {
    // The frame sits at (20, 20) of a bigger picture; empty cap insets cut it in thirds.
    writePicture("sheet.png", 80, 80, [](int x, int y) {
        // Black matches none of the frame's colours, so a cut that strays outside the source
        // rectangle shows up in the probes.
        if (x < 20 || y < 20 || x >= 50 || y >= 50)
            return kBlack;
        // Shifts the coordinates so the frame's top-left pixel, (20, 20) here, becomes (0, 0) of
        // the nine-slice picture.
        return nineSlicePixel(x - 20, y - 20);
    });
    writeSolid("dot.png", 4, 4, kWhite);
    // Empty insets split the 30 x 30 rectangle into 10-pixel thirds, the same cut that the other
    // tests spell out.
    Scale9Sprite* frame = Scale9Sprite::create("sheet.png", Rect(20, 20, 30, 30), Rect());
    ASSERT_TRUE(frame);
    // Until a size is set, the frame has the size of its source rectangle, not of the 80 x 80
    // picture.
    EXPECT_EQ(frame->getContentSize(), Size(30, 30));
    frame->setPosition(300, 500);
    frame->setContentSize(Size(100, 60));
    scene->addChild(frame);
    addSprite("dot.png", Vec2(2, 2), frame);
    render();
    // Centre anchor: the frame spans 250..350 x 470..530.
    EXPECT_EQ(at(252, 528), kRed);
    EXPECT_EQ(at(348, 528), kGreen);
    // Probed at x = 258 because the white dot covers 250..254 x 470..474 in this corner.
    EXPECT_EQ(at(258, 472), kBlue);
    EXPECT_EQ(at(348, 472), kYellow);
    EXPECT_EQ(at(251, 471), kWhite);  // the child at (2, 2) of the content
    EXPECT_EQ(at(300, 500), kWhite);
}

// One setting of a bar gauge, with the area it should light.
struct BarCase {
    const char* name;
    // The point the bar grows from, as a fraction of the picture: (1, 0) with a horizontal rate
    // grows from the right edge.
    Vec2 midpoint;
    // How far each axis follows the percentage: 1 shrinks it with the percentage, 0 keeps it at
    // full length.
    Vec2 rate;
    // May lie above 100; the expected area is then that of a full bar.
    float percentage;
    // Lit part of the 100 x 100 picture in its own coordinates (y up).
    Rect lit;
};

// Keeps the case readable in test listings.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderBar : public RenderPixel, public ::testing::WithParamInterface<BarCase> {};

TEST_P(RenderBar, ShowsThePartTheMidpointAndRateSelect) {
    writeSolid("gauge.png", 100, 100, kGreen);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("gauge.png"));
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(GetParam().midpoint);
    bar->setBarChangeRate(GetParam().rate);
    bar->setPercentage(GetParam().percentage);
    // Puts the picture's (0, 0) at (100, 100), so adding 100 turns picture coordinates into screen
    // coordinates.
    bar->setAnchorPoint(anchor::BottomLeft);
    bar->setPosition(100, 100);
    scene->addChild(bar);
    render();
    const Rect& lit = GetParam().lit;
    // Probes the centres of 5 x 5 cells, 400 in all. The lit edges in the cases fall on multiples
    // of 5, so no probe sits on an edge and no rounding decides the result.
    for (int y = 0; y < 100; y += 5) {
        for (int x = 0; x < 100; x += 5) {
            Vec2 p(x + 2.5f, y + 2.5f);
            Color4B expected = lit.containsPoint(p) ? kGreen : kBlack;
            // ASSERT stops at the first wrong cell, which is reported in picture coordinates; a
            // misplaced bar would otherwise produce hundreds of failures.
            ASSERT_EQ(at(100 + p.x, 100 + p.y), expected) << p.x << "," << p.y;
        }
    }
}

// At 40 % from the right, the lit part starts at 100 - 40 = 60. From the centre on both axes at 50
// %, it runs from 25 to 75 each way. The empty case uses a zero-sized rectangle at (-1, -1), where
// no probe lies.
INSTANTIATE_TEST_SUITE_P(
    Bars, RenderBar,
    ::testing::Values(BarCase{"FromLeft", Vec2(0, 0), Vec2(1, 0), 30, Rect(0, 0, 30, 100)},
                      BarCase{"FromBottom", Vec2(0, 0), Vec2(0, 1), 25, Rect(0, 0, 100, 25)},
                      BarCase{"FromRight", Vec2(1, 0), Vec2(1, 0), 40, Rect(60, 0, 40, 100)},
                      BarCase{"FromTop", Vec2(0, 1), Vec2(0, 1), 50, Rect(0, 50, 100, 50)},
                      BarCase{"FromCentre", Vec2(0.5f, 0.5f), Vec2(1, 1), 50, Rect(25, 25, 50, 50)},
                      BarCase{"Full", Vec2(0, 0), Vec2(1, 0), 100, Rect(0, 0, 100, 100)},
                      BarCase{"Empty", Vec2(0, 0), Vec2(1, 0), 0, Rect(-1, -1, 0, 0)},
                      BarCase{"ClampedAbove", Vec2(0, 0), Vec2(1, 0), 250, Rect(0, 0, 100, 100)}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST_F(RenderPixel, BarShowsTheMatchingPartOfThePicture) {
    // Left half red, right half blue: at 50 % from the right only blue shows, unstretched.
    writePicture("halves.png", 100, 20, [](int x, int) { return x < 50 ? kRed : kBlue; });
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("halves.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(1, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(300, 500);
    scene->addChild(bar);
    render();
    EXPECT_EQ(at(249, 500), kBlack);
    // The right half covers 300..350 and is blue at both ends. Squeezing the whole picture into
    // that half would make 301 red.
    EXPECT_EQ(at(301, 500), kBlue);
    EXPECT_EQ(at(349, 500), kBlue);
}

// Expected state of each quarter of the dial, listed in the order the sweep reaches them.
struct RadialCase {
    float percentage;
    bool topRight, bottomRight, bottomLeft, topLeft;
};

// Keeps the case readable in test listings.
void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.percentage << "%";
}

class RenderRadial : public RenderPixel, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RenderRadial, SweepsClockwiseFromTwelveOClock) {
    writeSolid("dial.png", 100, 100, kGreen);
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("dial.png"));
    ASSERT_TRUE(dial);
    // Nothing has set a type yet, so this pins radial as the default.
    EXPECT_EQ(dial->getType(), ProgressTimer::Type::RADIAL);
    dial->setPercentage(GetParam().percentage);
    dial->setPosition(300, 500);
    scene->addChild(dial);
    render();
    // Exact comparison: a lit point must have the full colour of the picture, not a blend.
    auto lit = [&](float x, float y) { return at(x, y) == kGreen; };
    const RadialCase& c = GetParam();
    // The probes sit on the diagonals, at 45, 135, 225 and 315 degrees clockwise from the top. The
    // percentages end on quarter borders, 45 degrees away from the nearest probe.
    EXPECT_EQ(lit(330, 530), c.topRight);
    EXPECT_EQ(lit(330, 470), c.bottomRight);
    EXPECT_EQ(lit(270, 470), c.bottomLeft);
    EXPECT_EQ(lit(270, 530), c.topLeft);
}

INSTANTIATE_TEST_SUITE_P(Percentages, RenderRadial,
                         ::testing::Values(RadialCase{0, false, false, false, false},
                                           RadialCase{25, true, false, false, false},
                                           RadialCase{50, true, true, false, false},
                                           RadialCase{75, true, true, true, false},
                                           RadialCase{100, true, true, true, true}),
                         [](const ::testing::TestParamInfo<RadialCase>& info) {
                             // The percentages here are whole numbers, so the cast loses nothing,
                             // and it keeps the decimal point out of the test name.
                             return "Percent" +
                                    std::to_string(static_cast<int>(info.param.percentage));
                         });

TEST_F(RenderPixel, RadialPartSweepStopsAtItsAngle) {
    writeSolid("dial.png", 100, 100, kGreen);
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("dial.png"));
    dial->setPercentage(12.5f);  // 45 degrees: up to the top-right corner
    dial->setPosition(300, 500);
    scene->addChild(dial);
    render();
    // Measured clockwise from the top, the offset (10, 40) is at about 14 degrees and so inside
    // the 45-degree sweep. (40, 10) is at about 76 and (-10, 40) at about 346, both outside.
    EXPECT_EQ(at(310, 540), kGreen);  // above the diagonal
    EXPECT_EQ(at(340, 510), kBlack);  // below it
    EXPECT_EQ(at(290, 540), kBlack);  // left of twelve o'clock
}

TEST_F(RenderPixel, DrawNodeDotBlendsItsColour) {
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(white);
    DrawNode* dots = DrawNode::create();
    dots->setPosition(300, 500);
    // The centre is in the node's own coordinates, so the dot is drawn around (300, 500) with a
    // radius of 20.
    dots->drawDot(Vec2(0, 0), 20, Color4F(1, 0, 0, 0.2f));
    scene->addChild(dots);
    render();
    // Red at 0.2 over white keeps the red channel at 255 and leaves 0.8 * 255 = 204 in the other
    // two.
    EXPECT_PRED3(near, at(300, 500), Color4B(255, 204, 204, 255), 2);
    EXPECT_PRED3(near, at(314, 500), Color4B(255, 204, 204, 255), 2);
    EXPECT_EQ(at(300, 522), kWhite);
    // The offset (16, 16) is 22.6 from the centre, beyond the radius of 20 but within the box of
    // +-20, so a dot drawn as a square would fail here.
    EXPECT_EQ(at(316, 516), kWhite);  // outside the circle, inside its box
}

// Clips its subtree to its content rectangle, as a scroll view does.
class ClipBox : public Node {
public:
    static ClipBox* create() { return createObject<ClipBox>(); }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override {
        const Size& s = getContentSize();
        // The rectangle is in the node's own coordinates, and toWorld places it on screen. There
        // is no matching pop here: the clip has to end with the subtree, which the later sibling
        // in the test below checks.
        renderer.pushClip(Rect(0, 0, s.width, s.height), toWorld);
    }
};

// The outer box spans 200..300 x 400..500 and the inner one 250..350 x 450..550. The inner picture
// may show only in their overlap, 250..300 x 450..500. Both pictures are larger than their boxes,
// so black at a box's side means clipped, not out of reach.
TEST_F(RenderPixel, ClipHoldsForTheSubtreeOnlyAndNests) {
    writeSolid("big.png", 200, 200, kRed);
    writeSolid("blue.png", 200, 200, kBlue);
    ClipBox* outer = ClipBox::create();
    outer->setContentSize(Size(100, 100));
    outer->setPosition(200, 400);
    scene->addChild(outer);
    addSprite("big.png", Vec2(50, 50), outer);
    ClipBox* inner = ClipBox::create();
    inner->setContentSize(Size(100, 100));
    inner->setPosition(50, 50);  // half outside the outer box
    outer->addChild(inner);
    addSprite("blue.png", Vec2(50, 50), inner);
    // A sibling drawn after the clipped subtree is not clipped.
    Sprite* after = addSprite("big.png", Vec2(500, 900));
    ASSERT_TRUE(after);
    render();
    EXPECT_EQ(at(210, 410), kRed);
    EXPECT_EQ(at(199, 450), kBlack);
    EXPECT_EQ(at(301, 450), kBlack);
    EXPECT_EQ(at(260, 460), kBlue);   // inside both boxes
    // The blue picture reaches this point and the inner box allows it; the outer box must still
    // cut it off. A nested clip that replaced the outer one would show blue.
    EXPECT_EQ(at(320, 480), kBlack);  // inside the inner box only
    // The sibling spans 400..600 x 800..1000, away from both boxes, so it would vanish if a clip
    // were still active.
    EXPECT_EQ(at(420, 820), kRed);    // the later sibling
}

TEST_F(RenderPixel, OverlayCoversTheWholeDesignArea) {
    writeSolid("red.png", 40, 40, kRed);
    addSprite("red.png", Vec2(300, 500));
    // The second argument is painted over the finished scene. Being opaque here, it must hide the
    // sprite as well as the empty background.
    view->getRenderer().renderFrame(scene.get(), Color4B(200, 200, 200, 255));
    // Fills the fixture's own image, so the probes below read this frame.
    ASSERT_TRUE(view->readFramePixels(frame));
    EXPECT_EQ(at(300, 500), Color4B(200, 200, 200, 255));
    EXPECT_EQ(at(0, 0), Color4B(200, 200, 200, 255));
}

TEST_F(RenderPixel, SameSceneGivesIdenticalPixelsInEveryFreshView) {
    // Colour and alpha change from pixel to pixel, so a small difference in sampling or blending
    // alters some bytes. The products stay within a byte: 63 * 4 = 252 and 128 + 63 = 191.
    writePicture("art.png", 64, 64, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90,
                       static_cast<uint8_t>(128 + x));
    });
    // Fractional positions, angles and scales force filtered sampling. At i = 11 the opacity is
    // 100 + 132 = 232, still within a byte.
    for (int i = 0; i < 12; ++i) {
        Sprite* s = addSprite("art.png", Vec2(40.f + i * 43.3f, 100.f + i * 71.7f));
        s->setRotation(i * 17.5f);
        s->setScale(0.6f + i * 0.11f);
        s->setOpacity(static_cast<uint8_t>(100 + i * 12));
    }
    Image first = render();
    // The same scene is drawn again by a new view, so the result must not depend on anything the
    // first view had built up.
    view = View::createOffscreen(Size(600, 1024));
    Image second = render();
    // The sizes must match before memcmp, which uses the first image's size to read both buffers.
    ASSERT_EQ(first.getWidth(), second.getWidth());
    ASSERT_EQ(first.getHeight(), second.getHeight());
    // Four bytes per pixel; the cast makes the whole product a size_t.
    EXPECT_EQ(0, std::memcmp(first.getData(), second.getData(),
                             static_cast<size_t>(first.getWidth()) * first.getHeight() * 4));
}

TEST_F(RenderPixel, LetterboxShowsTheDesignAreaWholeAndCentred) {
    // The design area keeps its 600 x 1024 units while the output is a square of 800 x 800, so
    // bars are needed on the left and right.
    view = View::createOffscreen(Size(600, 1024), Size(800, 800));
    ASSERT_TRUE(view);
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    LayerColor* corner = LayerColor::create(Color4B(0, 0, 255, 255), 60, 64);
    scene->addChild(corner);  // the design area's lower-left tenth
    // A fully transparent overlay leaves the scene's colours unchanged.
    view->getRenderer().renderFrame(scene.get(), Color4B(0, 0, 0, 0));
    Image output;
    // Reads the output at window size with its bars, whereas readFramePixels in the overlay test
    // reads the frame that at() probes in design units.
    ASSERT_TRUE(view->readOutputPixels(output));
    ASSERT_EQ(output.getWidth(), 800);
    ASSERT_EQ(output.getHeight(), 800);
    // Scale 800/1024 = 0.78125: the design area is 468.75 wide, from x = 165.6.
    Rect box = letterboxRect(Size(800, 800), Size(600, 1024));
    // The space left over, 800 - 468.75 = 331.25, is shared equally between the two bars.
    EXPECT_NEAR(box.origin.x, 165.625f, 1e-3);
    EXPECT_NEAR(box.size.width, 468.75f, 1e-3);
    EXPECT_EQ(box.origin.y, 0.f);
    // The design area ends at x = 634.375, so x = 100 falls in the left bar and x = 700 in the
    // right one.
    EXPECT_EQ(output.getPixel(100, 400), kBlack);
    EXPECT_EQ(output.getPixel(700, 400), kBlack);
    EXPECT_EQ(output.getPixel(400, 400), kRed);
    EXPECT_EQ(output.getPixel(170, 10), kRed);    // top-left of the design area
    EXPECT_EQ(output.getPixel(170, 795), kBlue);  // its lower-left corner
    // The blue layer comes out at 46.875 x 50 pixels, so it ends at x = 212.5 and y = 750. (220,
    // 749) is just past its top-right corner. Output rows count down from the top.
    EXPECT_EQ(output.getPixel(170 + 50, 795 - 46), kRed);
}

// An output size, a point in it with y counting down from the top, and the design point it should
// give, with y counting up.
struct MappingCase {
    Size output;
    Vec2 point;
    Vec2 design;
};

// Plain arithmetic, so no view or fixture is needed.
TEST(RenderLetterbox, OutputPointsMapBackToDesignCoordinates) {
    const MappingCase cases[] = {
        {Size(600, 1024), Vec2(0, 0), Vec2(0, 1024)},
        {Size(600, 1024), Vec2(600, 1024), Vec2(600, 0)},
        {Size(300, 512), Vec2(150, 256), Vec2(300, 512)},
        // Wide window: bars left and right.
        {Size(1000, 512), Vec2(350, 0), Vec2(0, 1024)},
        {Size(1000, 512), Vec2(650, 512), Vec2(600, 0)},
        // Tall window: bars above and below.
        {Size(300, 1000), Vec2(0, 244), Vec2(0, 1024)},
        {Size(300, 1000), Vec2(300, 756), Vec2(600, 0)},
        // Points in the bars fall outside the design area.
        {Size(1000, 512), Vec2(100, 256), Vec2(-500, 512)},
    };
    for (const MappingCase& c : cases) {
        // For a 1000 x 512 output the scale is 0.5 and the area is 300 wide between bars of 350.
        // The point (100, 256) gives x = (100 - 350) / 0.5 = -500 and y = (512 - 256) / 0.5 = 512.
        // The result is not clamped, so callers can tell that a point lies in a bar.
        Vec2 d = outputToDesign(c.point, c.output, Size(600, 1024));
        EXPECT_NEAR(d.x, c.design.x, 1e-3) << c.output.width << "x" << c.output.height;
        EXPECT_NEAR(d.y, c.design.y, 1e-3) << c.output.width << "x" << c.output.height;
    }
}

}  // namespace
