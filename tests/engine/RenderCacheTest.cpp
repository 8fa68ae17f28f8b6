// What the software renderer keeps or skips between and within frames must never show: a texture
// given a new picture draws it, and the frame drawn straight into the output's pixels is the one
// SDL draws, pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "RenderTestKit.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace eng;
using namespace rendertest;

namespace {

// The image is first given its size without any source pixels, then filled pixel by pixel.
Image solidImage(int w, int h, const Color4B& c) {
    Image image;
    image.initWithRawData(nullptr, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, c);
    return image;
}

using RenderCache = RenderTest;

// The upright and the turned sprite share one texture but are drawn in different ways, so both
// ways have to notice the new picture. Turning about the centre leaves (300, 300) covered.
TEST_F(RenderCache, ATextureGivenANewPictureDrawsIt) {
    RefPtr<Texture2D> texture = Texture2D::createWithImage(solidImage(40, 40, kRed));
    ASSERT_TRUE(texture);
    Sprite* upright = Sprite::createWithTexture(texture.get());
    upright->setPosition(100, 100);
    scene->addChild(upright);
    Sprite* turned = Sprite::createWithTexture(texture.get());
    turned->setPosition(300, 300);
    turned->setRotation(30);
    scene->addChild(turned);
    // This first frame gives the renderer the chance to keep something of the red picture; without
    // it nothing stale could show up later.
    render();
    ASSERT_TRUE(near(at(100, 100), kRed)) << at(100, 100);
    ASSERT_TRUE(near(at(300, 300), kRed)) << at(300, 300);

    // The same texture object is filled again, so the sprites need no change. Anything the
    // renderer kept under this texture must be dropped at this point.
    ASSERT_TRUE(texture->init(solidImage(40, 40, kBlue)));
    render();
    EXPECT_TRUE(near(at(100, 100), kBlue)) << at(100, 100);
    EXPECT_TRUE(near(at(300, 300), kBlue)) << at(300, 300);
}

// A view whose output is twice the design size draws each frame through SDL into a canvas of the
// design size; one of the design size draws what it can straight into its pixels. Both frames
// must match exactly.
class DirectDrawing : public RenderTest {
protected:
    void SetUp() override {
        // The odd sides put a centred sprite's edges on half pixels. Alpha runs through its range
        // instead of being only on or off: pixel (10, 5) gets (370 + 55) % 256 = 169. The product
        // x * y passes 255 and wraps in the cast.
        RenderTest::SetUp();
        writePicture("see-through.png", 37, 29, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 9),
                           static_cast<uint8_t>(x * y),
                           static_cast<uint8_t>((x * 37 + y * 11) % 256));
        });
        writePicture("opaque.png", 41, 23, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(255 - x * 6), static_cast<uint8_t>(y * 11),
                           static_cast<uint8_t>(x * 3 + y), 255);
        });
    }

    // Without a parent the sprite goes into whatever scene holds at the time of the call, so the
    // helper keeps working after a test replaces the scene. With one, x and y are in the parent's
    // space.
    Sprite* add(const std::string& file, float x, float y, Node* parent = nullptr) {
        Sprite* s = Sprite::create(file);
        EXPECT_TRUE(s) << file;
        if (!s)
            return nullptr;
        s->setPosition(x, y);
        (parent ? parent : scene.get())->addChild(s);
        return s;
    }

    // Every pixel that differs between the two ways, with the first one named.
    void expectSameAsSdl(const Color4B& overlay = Color4B(0, 0, 0, 0)) {
        // This view's output is twice its design size, which makes it take the path through SDL;
        // the fixture's own view has to stay at the design size for the comparison to mean
        // anything.
        std::unique_ptr<View> throughSdl = View::createOffscreen(Size(600, 1024), Size(1200, 2048));
        ASSERT_TRUE(throughSdl);
        Image direct;
        Image sdl;
        // Both renderers get the same scene with no time stepped in between, so a difference can
        // come only from the way of drawing.
        view->getRenderer().renderFrame(scene.get(), overlay);
        ASSERT_TRUE(view->readFramePixels(direct));
        throughSdl->getRenderer().renderFrame(scene.get(), overlay);
        ASSERT_TRUE(throughSdl->readFramePixels(sdl));
        // The loops take their bounds from the direct frame but read both, so the sizes must agree
        // first.
        ASSERT_EQ(direct.getWidth(), sdl.getWidth());
        ASSERT_EQ(direct.getHeight(), sdl.getHeight());
        int differing = 0;
        std::string first;
        for (int y = 0; y < direct.getHeight(); ++y) {
            for (int x = 0; x < direct.getWidth(); ++x) {
                // There is no tolerance: a difference of one in one channel counts.
                if (direct.getPixel(x, y) == sdl.getPixel(x, y))
                    continue;
                // Only the first difference is put into words and the rest are counted; a frame of
                // 600x1024 could otherwise bring over 600,000 messages.
                if (differing++ == 0) {
                    std::ostringstream os;
                    os << "(" << x << ", " << y << ") " << direct.getPixel(x, y) << " vs "
                       << sdl.getPixel(x, y);
                    first = os.str();
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
    }
};

TEST_F(DirectDrawing, PicturesTintedFadedAndFlippedAnywhere) {
    const Color3B tints[] = {Color3B(255, 255, 255), Color3B(200, 180, 255), Color3B(3, 250, 128)};
    // 255 needs no fading, and 1 leaves next to nothing, where rounding in the blend matters most.
    const uint8_t opacities[] = {255, 160, 1};
    int k = 0;
    for (const Color3B& tint : tints) {
        for (uint8_t opacity : opacities) {
            for (const char* file : {"see-through.png", "opaque.png"}) {
                // Whole, half and uneven positions, some across the frame's edges.
                const float x = -10.f + static_cast<float>(k * 71 % 620) + (k % 3) * 0.5f + 0.25f;
                // The remainder spreads the sprites over the height: k = 10 gives 1130 % 1040 = 90
                // and y = 82, while odd k adds 0.7 to land between pixels.
                const float y = -8.f + static_cast<float>(k * 113 % 1040) + (k % 2) * 0.7f;
                Sprite* s = add(file, x, y);
                s->setColor(tint);
                s->setOpacity(opacity);
                // Four sprites in a row go through every pair of flips: none, x, y, both.
                s->setFlippedX(k % 2 == 1);
                s->setFlippedY(k % 4 >= 2);
                ++k;
            }
        }
    }
    expectSameAsSdl();
}

TEST_F(DirectDrawing, ScaledPicturesInsideAndAcrossTheEdges) {
    const float scales[] = {1.25f, 0.5f, 2.f, 0.37f};
    const Vec2 places[] = {Vec2(300, 500), Vec2(3, 700), Vec2(598, 20), Vec2(150.5f, 1020.3f)};
    int k = 0;
    for (float scale : scales) {
        for (const Vec2& place : places) {
            // 4 scales at 4 places make 16 sprites, and k also picks the file and the treatment.
            // For k = 5 that is the see-through picture at half size, moved from (3, 700) to (8,
            // 695) and faded. The shift by k keeps the places from repeating exactly.
            Sprite* s = add(k % 2 ? "see-through.png" : "opaque.png", place.x + k, place.y - k);
            s->setScale(scale);
            if (k % 3 == 1)
                s->setColor(Color3B(120, 255, 40));
            if (k % 3 == 2)
                s->setOpacity(90);
            ++k;
        }
    }
    expectSameAsSdl();
}

TEST_F(DirectDrawing, TranslucentRectanglesAndTheFade) {
    // Alpha climbs from 0 for the first layer to 253 for the last, so the blend is tried from
    // invisible to almost solid. Sizes and positions are fractional, and the row starts outside
    // the lower left corner and ends across the upper right one.
    for (int i = 0; i < 12; ++i) {
        LayerColor* layer = LayerColor::create(
            Color4B(static_cast<uint8_t>(i * 20), 200, static_cast<uint8_t>(255 - i * 20),
                    static_cast<uint8_t>(i * 23)),
            97.3f + i, 51.5f);
        layer->setPosition(-20.5f + i * 53.25f, -10.f + i * 91.7f);
        scene->addChild(layer);
    }
    // This sprite has no picture, only a rectangle and a colour to fill it with.
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 64.6f, 33.2f));
    solid->setColor(Color3B(10, 20, 30));
    solid->setPosition(300.4f, 200.6f);
    scene->addChild(solid);
    // The overlay goes to both renderers and covers the finished frame, so it is compared along
    // with the rectangles.
    expectSameAsSdl(Color4B(30, 60, 90, 100));
}

// The frame's background waits while a later draw may hide it whole: a full-frame opaque fill
// or picture replaces it unwritten, and what SDL draws itself (a turned picture, a triangle)
// comes after it.
TEST_F(DirectDrawing, FullFrameFillsAndPicturesOverTheBackground) {
    // Exactly the size of the frame, so centred at (300, 512) it covers every pixel. Red and green
    // wrap at 256, which leaves neighbouring pixels different and would show a shift by one.
    writePicture("wall.png", 600, 1024, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255);
    });
    const auto full = [this](const Color4B& c) { scene->addChild(LayerColor::create(c)); };
    const auto turned = [this] { add("see-through.png", 200, 300)->setRotation(30); };
    const auto wall = [this](bool flipped) {
        Sprite* s = add("wall.png", 300, 512);
        s->setFlippedX(flipped);
    };
    // The builders only describe each scene. They run in the loop below, after the scene has been
    // replaced, and so must read it through this and not hold the old one.
    const struct {
        const char* name;
        std::function<void()> build;
    } cases[] = {
        {"nothing drawn", [] {}},
        {"a fill, then SDL's turned picture",
         [&] {
             // The turned picture is see-through, so the fill must already be in the pixels when
             // SDL blends over it.
             full(Color4B(200, 10, 10, 255));
             turned();
         }},
        {"a fill hidden by another, then a picture",
         [&] {
             // Of the two opaque fills only the green may show, through the picture as well as
             // around it.
             full(Color4B(0, 0, 255, 255));
             full(Color4B(0, 255, 0, 255));
             add("see-through.png", 100.5f, 700);
         }},
        {"a turned picture, then the wall over it",
         [&] {
             // The reverse order: the turned picture needs the background beneath it first, and
             // then the wall hides both.
             turned();
             wall(false);
         }},
        {"a mirrored wall, then a translucent fill",
         [&] {
             // The mirrored wall can replace the background, but the fill above it must still
             // blend with the wall's pixels.
             wall(true);
             full(Color4B(10, 20, 30, 100));
         }},
        {"a faded wall", [&] { add("wall.png", 300, 512)->setOpacity(120); }},
        {"a fill, then a tinted wall",
         [&] {
             full(Color4B(0, 255, 0, 255));
             add("wall.png", 300, 512)->setColor(Color3B(90, 255, 30));
         }},
        {"a fill, then walls scaled over the frame and across its edges",
         [&] {
             full(Color4B(0, 0, 255, 255));
             add("wall.png", 300, 512)->setScale(1.5f);
             Sprite* stretched = add("see-through.png", 300, 512);
             // 37 x 16.22 = 600.14 and 29 x 35.31 = 1023.99, so the stretched picture ends almost
             // exactly on the frame's edges, where rounding decides about the last row and column.
             stretched->setScaleX(16.22f);
             stretched->setScaleY(35.31f);
         }},
        {"a fill, then a sheared picture and a triangle",
         [&] {
             full(Color4B(40, 80, 120, 255));
             Node* squashed = Node::create();
             // Uneven scaling of the parent above a turned child gives a shear, which no single
             // rotation and scale can express.
             squashed->setScaleX(2.5f);
             scene->addChild(squashed);
             add("see-through.png", 100, 400, squashed)->setRotation(30);
             DrawNode* dots = DrawNode::create();
             dots->drawDot(Vec2(100, 100), 30, Color4F(1, 0, 0, 1));
             scene->addChild(dots);
         }},
        {"a wall cut by a scroll view",
         [&] {
             ScrollView* scroll = ScrollView::create();
             // The clip is 1000 high and the frame 1024. The wall is big enough to hide
             // everything, yet the 24 rows outside the clip must still show the background.
             scroll->setContentSize(Size(600, 1000));
             scene->addChild(scroll);
             Sprite* s = Sprite::create("wall.png");
             s->setPosition(300, 512);
             scroll->addChild(s);
         }},
        {"a fill cut by a scroll view",
         [&] {
             full(Color4B(255, 255, 0, 255));
             ScrollView* scroll = ScrollView::create();
             scroll->setContentSize(Size(300, 400));
             scroll->setPosition(100, 100);
             // The layer is opaque and given no size of its own, but only the 300x400 clip may
             // turn blue; the yellow fill stays around it.
             scroll->addChild(LayerColor::create(Color4B(0, 90, 200, 255)));
             scene->addChild(scroll);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scene, so nothing drawn by the case before can show
        // through.
        scene = Scene::create();
        c.build();
        expectSameAsSdl();
    }
}

TEST_F(DirectDrawing, PicturesCutByAScrollView) {
    ScrollView* scroll = ScrollView::create();
    scroll->setContentSize(Size(201.5f, 303.3f));
    scroll->setInnerContainerSize(Size(201.5f, 900));
    // Position and size are both fractional, so the clip's edges fall between pixels and both ways
    // must round them alike.
    scroll->setPosition(100.5f, 200.25f);
    scene->addChild(scroll);
    // The row runs from x = -5 to 206.5 in a view 201.5 wide, so the pictures at both ends are
    // cut. The ninth step, i = 9, is both scaled and translucent.
    for (int i = 0; i < 10; ++i) {
        Sprite* s = add(i % 2 ? "see-through.png" : "opaque.png", -5.f + i * 23.5f,
                        560.f + i * 35.3f, scroll);
        if (i % 3 == 0)
            s->setScale(1.5f);
        if (i % 4 == 1)
            s->setOpacity(128);
    }
    expectSameAsSdl();
}

TEST_F(DirectDrawing, LabelsWithColourOutlineAndOpacity) {
    const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Sizes go 18, 24, 30, 36. Labels 1 and 3 have an outline and only the last is faded too, so
    // outline and opacity are also tried together. The text mixes Latin and Chinese over two
    // lines.
    for (int i = 0; i < 4; ++i) {
        Label* label = Label::createWithTTF(TTFConfig(kFont, 18.f + 6 * i), "Sorvel 你好\n第二行");
        ASSERT_TRUE(label);
        label->setColor(Color3B(80, static_cast<uint8_t>(60 * i), 102));
        if (i % 2)
            label->enableOutline(Color4B(0, 0, 0, 255), 2);
        if (i == 3)
            label->setOpacity(150);
        label->setPosition(290.5f + i, 150.f + i * 230.3f);
        scene->addChild(label);
    }
    expectSameAsSdl();
}

}  // namespace
