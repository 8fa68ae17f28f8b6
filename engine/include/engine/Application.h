// The application shell. The game derives its delegate from Application; the platform (the
// desktop program, or the Android start-up hook) creates it once and calls its handlers on the
// main thread. There is one delegate at a time: a second one replaces the first, with an error
// logged. The GL context attributes the delegate sets are kept for the platform to read.
#pragma once

namespace eng {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();  // the one delegate, or null before it exists

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

// Made by the game (its delegate); the platform's start-up calls it once. Until the game defines
// it, a weak default answers null so that the program still links.
Application* createApplicationDelegate();

}  // namespace eng
