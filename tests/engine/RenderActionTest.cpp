// Frame animations, progress timers and particles over time: frames stepped by the director.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "LogCapture.h"
#include "RenderTestKit.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

using namespace eng;
using namespace rendertest;

namespace {

// Thirty steps make one second and three make 0.1 s; the step counts in the tests below are worked
// out from this.
constexpr float kFrame = 1.f / 30;

class RenderOverTime : public RenderTest {
protected:
    void SetUp() override {
        // The base fixture is set up first because its scene is handed to the director on the next
        // line.
        RenderTest::SetUp();
        Director::getInstance()->runWithScene(scene.get());
    }
    // The director and both caches are singletons that outlive a test. Later tests write pictures
    // under the same names again, so cached frames and textures must not carry over to them.
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    // Time advances by a fixed amount per call and not by the clock, so the same number of steps
    // brings every run to the same moment.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i)
            Director::getInstance()->stepFrame(kFrame);
    }
};

class RenderAnimate : public RenderOverTime {
protected:
    void SetUp() override {
        RenderOverTime::SetUp();
        writeSolid("a.png", 8, 8, kRed);
        writeSolid("b.png", 8, 8, kGreen);
        writeSolid("c.png", 8, 8, kBlue);
        a = SpriteFrame::create("a.png", Rect(0, 0, 8, 8));
        b = SpriteFrame::create("b.png", Rect(0, 0, 8, 8));
        c = SpriteFrame::create("c.png", Rect(0, 0, 8, 8));
        // The sprite starts on the picture of c, so seeing a or b later proves that the animation
        // put it there.
        sprite = Sprite::create("c.png");
        scene->addChild(sprite.get());
    }
    RefPtr<SpriteFrame> a, b, c;
    RefPtr<Sprite> sprite;
};

TEST_F(RenderAnimate, ShowsEachFrameForItsDelayAndRestoresTheFirst) {
    Animation* animation = Animation::createWithSpriteFrames({a.get(), b.get()}, 0.2f);
    animation->setRestoreFirstFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    sprite->runAction(Animate::create(animation));
    // The checks fall in the middle of a frame's share: a holds 0 to 0.2 s and b 0.2 to 0.4 s, so
    // 0.1 s and 0.3 s stay clear of the borders, where rounding in the summed steps could tip the
    // result.
    step(3);  // 0.1 s
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
    step(6);  // 0.3 s
    EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
    step(6);  // 0.5 s: done
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // Restoring means the animation's own first frame, not the picture of c that the sprite had
    // before.
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
}

TEST_F(RenderAnimate, WithoutRestoreTheLastFrameStays) {
    sprite->runAction(
        Animate::create(Animation::createWithSpriteFrames({a.get(), b.get()}, 0.18f)));
    // Two frames of 0.18 s end at 0.36 s; 15 steps reach 0.5 s, well past that.
    step(15);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
}

TEST_F(RenderAnimate, LoopsRepeatTheFramesWithinOneAction) {
    // The last argument is the number of loops, and the duration covers them all: 3 frames x 0.1 s
    // x 2 = 0.6 s.
    Animation* animation = Animation::createWithSpriteFrames({a.get(), b.get(), c.get()}, 0.1f, 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);
    sprite->runAction(Animate::create(animation));
    // Each picture lasts three steps, and each check comes on the first step after a change. Step
    // 4 is 0.133 s, inside b's 0.1 to 0.2 s; step 10 is 0.333 s, where the second loop has begun
    // with a again.
    const struct {
        int frames;  // total frames stepped so far
        SpriteFrame* shown;
    } checks[] = {{1, a.get()},  {4, b.get()},  {7, c.get()},
                  {10, a.get()}, {13, b.get()}, {16, c.get()}};
    int stepped = 0;
    for (const auto& check : checks) {
        // The table holds running totals, so only the difference is stepped: 1, then 3 each time.
        step(check.frames - stepped);
        stepped = check.frames;
        EXPECT_TRUE(sprite->isFrameDisplayed(check.shown)) << "after " << stepped << " frames";
    }
}

TEST_F(RenderAnimate, RepeatedAnimateRestartsFromTheFirstFrameEachTime) {
    Animation* animation = Animation::createWithSpriteFrames({a.get(), b.get()}, 0.2f);
    animation->setRestoreFirstFrame(true);
    // 25 runs of 0.4 s take 10 s. The steps below add up to 9 + 6 + 300 = 315, or 10.5 s, so the
    // whole repeat is over at the last check.
    sprite->runAction(Repeat::create(Animate::create(animation), 25));
    step(9);  // 0.3 s: second frame of the first run
    EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
    step(6);  // 0.5 s: first frame of the second run
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
    step(300);  // past 10 s
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
}

TEST_F(RenderAnimate, StoppingARestoringAnimationShowsTheFirstFrame) {
    Animation* animation = Animation::createWithSpriteFrames({a.get(), b.get()}, 0.2f);
    animation->setRestoreFirstFrame(true);
    sprite->runAction(Animate::create(animation));
    step(9);
    ASSERT_TRUE(sprite->isFrameDisplayed(b.get()));
    // At 0.3 s the action has not reached its end, so the first frame can come back only if
    // stopping restores it as well.
    sprite->stopAllActions();
    EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
}

TEST_F(RenderAnimate, FramesFromFilesAndNullFramesAreSkipped) {
    testkit::LogCapture log;
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("a.png");
    animation->addSpriteFrameWithFile("absent.png");
    animation->addSpriteFrame(nullptr);
    animation->addSpriteFrame(b.get());
    // Four frames were offered, but the absent file and the null add no entry, so they leave no
    // gap in the timing either.
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_TRUE(log.contains("absent.png", LogLevel::Warn));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST(RenderProgress, PercentageIsClampedOnSet) {
    testkit::TempDir dir;
    FileUtils::getInstance().setAssetRoot(dir.path());
    Image image;
    // Only the picture's 4x4 size matters here; it comes back as the timer's content size at the
    // end.
    image.initWithRawData(nullptr, 4, 4);
    ASSERT_TRUE(image.saveToFile(dir / "g.png"));
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("g.png"));
    ASSERT_TRUE(timer);
    // Values inside 0 to 100 are kept exactly, and the rest go to the nearer bound. NaN compares
    // false with both bounds, so a clamp made of plain comparisons could let it through; it has to
    // read back as 0.
    const struct {
        float set, get;
    } cases[] = {{42.5f, 42.5f},
                 {-5.f, 0.f},
                 {100.f, 100.f},
                 {100.01f, 100.f},
                 {1e9f, 100.f},
                 {-std::numeric_limits<float>::infinity(), 0.f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->getPercentage(), c.get) << c.set;
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(timer->getContentSize(), Size(4, 4));
}

class RenderProgressAction : public RenderOverTime {
protected:
    void SetUp() override {
        RenderOverTime::SetUp();
        writeSolid("g.png", 100, 10, kGreen);
        timer = ProgressTimer::create(Sprite::create("g.png"));
        timer->setType(ProgressTimer::Type::BAR);
        scene->addChild(timer.get());
    }
    RefPtr<ProgressTimer> timer;
};

TEST_F(RenderProgressAction, FromToMovesLinearlyAndEndsOnTheTarget) {
    // 2.6 s is 78 steps, so the first 39 end exactly halfway.
    timer->runAction(ProgressFromTo::create(2.6f, 0, 100));
    step(39);  // 1.3 s
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.5f);
    step(39);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(RenderProgressAction, MovesBeyondTheBoundsStopAtThem) {
    timer->setPercentage(60);
    timer->runAction(ProgressFromTo::create(0.3f, timer->getPercentage(), 130));
    step(3);
    // A third of the way from 60 to 130 is 60 + 70 / 3 = 83.3. The move therefore runs towards the
    // unclamped 130, and only the stored value is limited; a target cut to 100 beforehand would
    // give 73.3 here.
    EXPECT_NEAR(timer->getPercentage(), 83.3f, 0.5f);
    step(20);
    EXPECT_EQ(timer->getPercentage(), 100.f);
    timer->runAction(ProgressFromTo::create(0.3f, timer->getPercentage(), -40));
    step(20);
    EXPECT_EQ(timer->getPercentage(), 0.f);
}

TEST_F(RenderProgressAction, TwoMovesOnOneTimerBothWriteAndTheLaterWriteOfAFrameWins) {
    timer->runAction(ProgressFromTo::create(1.f, 0, 100));
    step(15);  // the first is at 50
    // Both actions stay on the timer and run in the order they were added, so this one writes last
    // in each frame until it ends.
    timer->runAction(ProgressFromTo::create(0.3f, 50, 20));
    step(3);  // the second moves to 40 this frame, after the first moved to 60
    EXPECT_NEAR(timer->getPercentage(), 40.f, 0.5f);
    step(6);  // the second ends on 20, written after the first's 80
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20.f);
    // The first move works from its own elapsed time, 25 of 30 steps, and not from the timer's
    // current value. That is why the bar jumps from 20 to 83.3.
    step(1);  // from now on only the first writes
    EXPECT_NEAR(timer->getPercentage(), 83.3f, 0.5f);
    step(30);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
}

TEST_F(RenderProgressAction, GaugeDrawsWhatTheActionReached) {
    timer->setAnchorPoint(anchor::BottomLeft);
    // With the midpoint at the left and change along x only, the bar grows to the right from its
    // left edge.
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPosition(100, 100);
    timer->runAction(ProgressFromTo::create(1.f, 0, 100));
    // With a renderer set, stepping the director also draws, which gives readFramePixels a frame
    // to read.
    Director::getInstance()->setRenderer(&view->getRenderer());
    // Half of the 100-pixel bar is shown, from x = 100 to 150, so the samples at 148 and 152 lie
    // just either side of its end. y = 105 is the middle of its height of 10.
    step(15);
    ASSERT_TRUE(view->readFramePixels(frame));
    EXPECT_EQ(at(148, 105), kGreen);
    EXPECT_EQ(at(152, 105), kBlack);
    // The director was given a bare pointer to the view's renderer, so it is cleared once the
    // frame has been read.
    Director::getInstance()->setRenderer(nullptr);
}

class RenderParticles : public RenderOverTime {
protected:
    void SetUp() override {
        RenderOverTime::SetUp();
        writeSolid("spark.png", 4, 4, kWhite);
    }
    // An emitter definition with the fields every test shares.
    void writeEmitter(const std::string& name, float duration, const std::string& texture,
                      float rate = 20, float life = 0.5f) const {
        // Writes one number as a plist key followed by its value; the definition below is a flat
        // row of such pairs.
        auto real = [](const char* key, float v) {
            return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
        };
        // Only the texture, duration, rate and life differ between tests. By default 20 particles
        // appear per second and each lives 0.5 s, give or take 0.2 s, so none lasts beyond 0.7 s;
        // the waiting times in the tests rest on that.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
            std::string("<key>texture</key><string>") + texture + "</string>" +
            real("duration", duration) + real("maxParticles", 50) + real("emissionRate", rate) +
            real("life", life) + real("lifeVariance", 0.2f) + real("speed", 100) +
            real("speedVariance", 40) + real("angle", 90) + real("angleVariance", 60) +
            real("gravityY", -50) + real("positionVarianceX", 10) + real("startSize", 8) +
            real("startSizeVariance", 2) + real("endSize", 2) +
            "<key>startColor</key><array><real>1</real><real>1</real><real>0</real>"
            "<real>1</real></array><key>endColor</key><array><real>1</real>"
            "<real>0</real><real>0</real><real>0</real></array></dict></plist>\n";
        dir.write(name, xml);
    }
};

TEST_F(RenderParticles, EmitForTheirDurationAndRemoveThemselvesWhenDone) {
    writeEmitter("burst.plist", 0.5f, "spark.png");
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    p->setPosition(300, 500);
    scene->addChild(p, 8, 8);
    // At 20 per second, 0.2 s yields about 4 particles, and none can have died before 0.3 s.
    // Asking for 3 leaves room for rounding.
    step(6);  // 0.2 s
    EXPECT_TRUE(p->isActive());
    EXPECT_GE(p->getParticleCount(), 3u);
    step(12);  // 0.6 s: no longer emitting, particles still alive
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(scene->getChildByTag(8), p);
    // Emission ends at 0.5 s and the last particle is gone by 1.2 s; 48 steps reach 1.6 s. The
    // system is looked up by tag and not through p, because its removal may have freed it.
    step(30);  // past the longest life
    EXPECT_EQ(scene->getChildByTag(8), nullptr);
}

TEST_F(RenderParticles, WithoutAutoRemoveAFinishedSystemStaysAndResetStartsItAgain) {
    writeEmitter("burst.plist", 0.3f, "spark.png");
    // A counted reference is held because the test goes on using the system after it has finished.
    RefPtr<ParticleSystem> p = ParticleSystem::create("burst.plist");
    scene->addChild(p.get());
    // Two seconds cover the 0.3 s of emission and the longest life of 0.7 s.
    step(60);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene.get());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(3);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(RenderParticles, EndlessSystemsNeverFinishAndStopSystemLetsThemPlayOut) {
    // A duration of -1 means emission has no end; after 300 steps, or 10 s, the system must still
    // be active.
    writeEmitter("endless.plist", -1, "spark.png");
    ParticleSystem* p = ParticleSystem::create("endless.plist");
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p, 0, 3);
    step(300);
    EXPECT_TRUE(p->isActive());
    EXPECT_LE(p->getParticleCount(), 50u);
    p->stopSystem();
    // stopSystem ends only the emission. The living particles die within 0.7 s, and then the
    // automatic removal applies as it does after a timed end.
    step(60);
    EXPECT_EQ(scene->getChildByTag(3), nullptr);
}

TEST_F(RenderParticles, PlaySameOnEveryRunAndAfterEveryReset) {
    writeEmitter("burst.plist", 1.f, "spark.png", 40);
    Director::getInstance()->setRenderer(&view->getRenderer());
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    p->setPosition(300, 500);
    scene->addChild(p);
    step(10);
    Image first;
    ASSERT_TRUE(view->readFramePixels(first));
    // Speed, angle, life and size all carry a variance, so equal pictures are possible only if a
    // reset starts the same run of random values again.
    p->resetSystem();
    step(10);
    Image again;
    ASSERT_TRUE(view->readFramePixels(again));
    Director::getInstance()->setRenderer(nullptr);
    // The sizes are compared first because memcmp takes its length from the first image alone.
    ASSERT_EQ(first.getWidth(), again.getWidth());
    EXPECT_EQ(0, std::memcmp(first.getData(), again.getData(),
                             static_cast<size_t>(first.getWidth()) * first.getHeight() * 4));
    // Something was drawn: the yellow start colour near the emitter.
    frame = first;
    // Two empty frames would also be equal, so lit pixels are counted around the emitter at (300,
    // 500). The window reaches further up than down, since the particles leave at 90 degrees, give
    // or take 60.
    int lit = 0;
    for (int y = 480; y < 620; y += 2)
        for (int x = 240; x < 360; x += 2)
            lit += at(x, y).r > 100;
    EXPECT_GT(lit, 10);
}

TEST_F(RenderParticles, MissingDefinitionYieldsNullAndMissingPictureDrawsSquares) {
    testkit::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("absent.plist"), nullptr);
    EXPECT_TRUE(log.contains("absent.plist", LogLevel::Warn));
    // At 60 per second and a life of at least 1.8 s, ten steps give about 20 particles, all still
    // alive when the frame is read.
    writeEmitter("bare.plist", 1.f, "nothing.png", 60, 2.f);
    ParticleSystem* p = ParticleSystem::create("bare.plist");
    ASSERT_TRUE(p);
    EXPECT_TRUE(log.contains("nothing.png", LogLevel::Warn));
    p->setPosition(300, 500);
    scene->addChild(p);
    Director::getInstance()->setRenderer(&view->getRenderer());
    step(10);
    Director::getInstance()->setRenderer(nullptr);
    ASSERT_TRUE(view->readFramePixels(frame));
    int lit = 0;
    for (int y = 480; y < 620; ++y)
        for (int x = 240; x < 360; ++x)
            lit += at(x, y).r > 100;
    EXPECT_GT(lit, 20);
}

}  // namespace
