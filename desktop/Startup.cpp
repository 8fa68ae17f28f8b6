#include "Startup.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace desktop {

eng::Application* launchGame() {
    static eng::Application* const app = eng::createApplicationDelegate();
    if (!app) {
        ENG_LOG_ERROR("start-up: the game defines no application delegate");
        return nullptr;
    }
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    return app;
}

void endGame(eng::Application* app) {
    // The background handler stops the frame loop: a stopped loop means it has run already.
    if (app && eng::Director::getInstance()->isAnimating())
        app->applicationDidEnterBackground();
}

}  // namespace desktop
