// sorvel: the desktop program that runs the game core, in a window or headless.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "JavaHost.h"
#include "Options.h"
#include "Startup.h"
#include "Window.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

constexpr float kFixedStep = 1.f / 30.f;

// One turn of the loop: a frame while the animation runs; otherwise only the handed-over work.
void turn(eng::Director* director, float dt) {
    if (director->isAnimating())
        director->stepFrame(dt);
    else
        eng::MainThreadQueue::runPending();
}

// With --seconds: that much game time at the fixed step, as fast as possible. Without: in real
// time at the animation interval until the program is asked to end or the window is closed.
// --frames stops either after that many frames.
int run(const Options& options, Window& window) {
    eng::Director* director = eng::Director::getInstance();
    const long long frameLimit = options.frames.value_or(-1);
    double gameTime = 0.0;
    long long frame = 0;
    auto oneTurn = [&](float dt) {
        turn(director, dt);
        gameTime += dt;
        ++frame;
        window.frameDone(gameTime);
    };
    if (options.seconds) {
        const long long frames = std::llround(*options.seconds / kFixedStep);
        for (long long i = 0;
             i < frames && frame != frameLimit && !director->isEnding() && window.pollEvents(); ++i)
            oneTurn(kFixedStep);
        return 0;
    }
    auto next = std::chrono::steady_clock::now();
    while (frame != frameLimit && !director->isEnding() && window.pollEvents()) {
        const double interval = director->getAnimationInterval();
        oneTurn(static_cast<float>(interval));
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(interval));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string error = loadOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "sorvel: %s\n", error.c_str());
        return 2;
    }
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!files.setAssetRoot(options.assets))
        ENG_LOG_WARN("the demo asset pack is not built yet: %s", options.assets.c_str());
    files.setWritablePath(options.writable);
    if (options.java)
        desktop::startJavaHost();
    else
        ENG_LOG_INFO("java: off (--no-java)");

    std::unique_ptr<Window> window =
        Window::open(options.headless, Window::Shots{options.shotsDir, options.shotEvery});
    if (!window) {
        std::fprintf(stderr, "sorvel: no window and no offscreen target could be made\n");
        return 1;
    }
    eng::Application* app = desktop::launchGame();
    window->onShown = [app](bool shown) {
        if (!app)
            return;
        if (shown)
            app->applicationWillEnterForeground();
        else
            app->applicationDidEnterBackground();
    };
    const int status = run(options, *window);
    desktop::endGame(app);
    eng::Director::getInstance()->reset();
    return status;
}
