// AppDelegate: the game's answer to the engine's life-cycle calls. The platform's start-up makes
// the one delegate (eng::createApplicationDelegate) and keeps it for the life of the process.
// Launch sets up the director and runs the loading scene; background saves and pauses the music;
// foreground reloads the save data (unless the background save failed, so a stale file never
// replaces the newer state in memory), lays the toys out again and resumes the music.
#pragma once

#include "engine/Application.h"

class AppDelegate : private eng::Application {
public:
    // The design area the game is laid out in, shown whole.
    static constexpr float kDesignWidth = 600;
    static constexpr float kDesignHeight = 1024;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

private:
    friend eng::Application* eng::createApplicationDelegate();
};
