/*
 * Ties the engine's life-cycle calls to the director and the game's singletons, and keeps no state
 * of its own. The two handlers for background and foreground mirror each other, so a step added to
 * one usually needs its counterpart in the other.
 */
#include "AppDelegate.h"

#include "AudioManager.h"
#include "DataManager.h"
#include "LoadingScene.h"
#include "Quibmanager.h"
#include "engine/Director.h"
#include "engine/Log.h"

eng::Application* eng::createApplicationDelegate() {
    return new AppDelegate();
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // A view that already exists is kept; the calls below run with one in place.
    if (!director->hasView())
        director->createView("Sorvel");
    AudioManager::getInstance()->stopBgm();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 30);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    Quibmanager::getInstance()->initJni();
    director->runWithScene(LoadingScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    DataManager::getInstance()->save();
    AudioManager::getInstance()->pauseBgm();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    DataManager* data = DataManager::getInstance();
    if (data->lastSaveFailed())
        ENG_LOG_WARN("foreground: the last save failed, keeping the state in memory");
    else
        data->load();
    // Comes after the load, so the toys are added to the state just read, or to the state in
    // memory when loading was skipped.
    data->addSleepToy();
    data->setRestToyFlg(true);
    AudioManager::getInstance()->resumeBgm();
}
