// The application shell: one delegate, and the GL attributes it asks for.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Application.h"

namespace {

class Delegate : public eng::Application {
public:
    void initGLContextAttrs() override { setGLContextAttrs({8, 8, 8, 8, 24, 8}); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The inner scope ends the delegate's life before the last check, so the instance is seen null
// before construction, set while the object lives and null again after its destruction.
TEST(Application, TheDelegateIsTheInstanceWhileItLives) {
    testkit::Harness harness;
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    {
        Delegate app;
        EXPECT_EQ(eng::Application::getInstance(), &app);
        app.initGLContextAttrs();
        // The attributes are read through a static call, so what the delegate stored outlives the
        // call on the object. Four colour channels of 8 bits add up to 32.
        const eng::GLContextAttrs attrs = eng::Application::getGLContextAttrs();
        EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
        EXPECT_EQ(attrs.depthBits, 24);
        EXPECT_EQ(attrs.stencilBits, 8);
    }
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

TEST(Application, ASecondDelegateIsReported) {
    testkit::Harness harness;
    Delegate first;
    {
        Delegate second;
        // The newer delegate takes over as the instance although the first still lives. When it
        // dies the instance becomes null and does not fall back to the first.
        EXPECT_EQ(eng::Application::getInstance(), &second);
        EXPECT_TRUE(harness.logged("second delegate", eng::LogLevel::Error));
    }
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

}  // namespace
