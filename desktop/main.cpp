// sorvel: the desktop program that runs the game core, in a window or headless.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

#include "AppDelegate.h"
#include "JavaHost.h"
#include "Options.h"
#include "Startup.h"
#include "Story.h"
#include "Window.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

constexpr float kFixedStep = 1.f / 30.f;

// Set by SIGINT and SIGTERM; the loop reads it between frames.
volatile std::sig_atomic_t endSignal = 0;

void onEndSignal(int) {
    endSignal = 1;
}

// Our handlers for every mode: SDL's own would only reach a window's event queue.
void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The one way every mode ends on request (a signal, the window closed): the director ends after
// this frame and the loop stops.
void endRequested() {
    eng::Director::getInstance()->end();
}

// False once the program is to stop.
bool keepRunning(eng::Director* director, Window& window) {
    if (endSignal || !window.pollEvents()) {
        endSignal = 0;
        endRequested();
    }
    return !director->isEnding();
}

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
        window.frameStarts(gameTime + dt);
        turn(director, dt);
        gameTime += dt;
        ++frame;
        window.frameDone(gameTime);
    };
    if (options.seconds) {
        const long long frames = std::llround(*options.seconds / kFixedStep);
        for (long long i = 0; i < frames && frame != frameLimit && keepRunning(director, window);
             ++i)
            oneTurn(kFixedStep);
        return 0;
    }
    auto next = std::chrono::steady_clock::now();
    while (frame != frameLimit && keepRunning(director, window)) {
        const double interval = director->getAnimationInterval();
        oneTurn(static_cast<float>(interval));
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(interval));
        // Only a frame to come is waited for: the last one ends the run at once.
        if (frame != frameLimit && !director->isEnding())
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
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    eng::setStderrLevel(options.logLevel);
    // Before SDL starts: it leaves handlers in place, and its own would only feed a window.
    catchEndSignals();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!files.setAssetRoot(options.assets))
        ENG_LOG_WARN("the demo asset pack is not built yet: %s", options.assets.c_str());
    files.setWritablePath(options.writable);
    // Both play from the save data as it stands, as the game would after its loading scene.
    std::string refused;
    if (!options.story.empty())
        refused = desktop::loadStory(options.story);
    else if (options.levelUp)
        refused = desktop::loadLevelUp();
    if (!refused.empty()) {
        std::fprintf(stderr, "sorvel: %s\n", refused.c_str());
        return 2;
    }
    if (options.java) {
        desktop::startJavaHost();
    } else {
        eng::Jni::setJavaOff(true);
        ENG_LOG_INFO("java: off (--no-java); every call to Java is skipped");
    }

    // The game's design area, shown whole, until the start-up sets it.
    eng::Director::getInstance()->setDesignResolutionSize(AppDelegate::kDesignWidth,
                                                          AppDelegate::kDesignHeight);
    std::unique_ptr<Window> window =
        Window::open(options.headless, Window::Shots{options.shotsDir, options.shotEvery});
    if (!window) {
        std::fprintf(stderr, "sorvel: no window and no offscreen target could be made\n");
        return 1;
    }
    if (!options.headless && !window->isWindow()) {
        ENG_LOG_INFO(
            "to see the game, run it on a virtual display (xvfb-run -a "
            "tools/run-game.sh) or write its frames (--headless --seconds N --shots DIR)");
    }
    eng::Application* app = desktop::launchGame();
    if (!options.story.empty())
        desktop::playStory(options.story);
    else if (options.levelUp)
        desktop::playLevelUp();
    desktop::AutoTap autoTap;
    if (options.headless && (!options.story.empty() || options.levelUp))
        window->onFrame = [&autoTap](double gameSeconds) { autoTap.frameDone(gameSeconds); };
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
