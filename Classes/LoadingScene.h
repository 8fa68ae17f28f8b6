// LoadingScene: the first scene. A splash, then a chick-shaped gauge that fills in a fixed 2.6 s;
// meanwhile, 0.05 s in and inside one frame, the load step preloads every sound, reads the save
// data and applies the penalty of a stage left unfinished. One second after the gauge is full
// the title scene (first run) or the home scene (returning run) replaces it, without transition.
// While the save cannot be read (a passing fault), the scene stays and tries again every second.
// The loading sprite sheet stays in the frame cache while the scene lives. Main thread only.
#pragma once

#include "engine/Layer.h"
#include "engine/Types.h"

class LoadingScene : public eng::Layer {
public:
    static constexpr int kTagCaption = 3;  // inside the background
    static constexpr int kTagSplash = 5;
    static constexpr int kTagGauge = 56;  // inside the background

    // Timeline from the scene's start, in seconds of frame time.
    static constexpr float kLoadDelay = 0.05f;
    static constexpr float kSplashTime = 1.f;
    static constexpr float kGaugeTime = 2.6f;
    static constexpr float kHandOverDelay = 1.f;
    static constexpr float kReadRetryDelay = 1.f;

    // A plain scene holding one loading scene.
    static eng::Scene* createScene();
    // Null when init fails.
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    // One-shot timer callbacks; the argument is the timer's delay.
    void showSplash(float);
    void showDorvAd(float);
    // Leaves the loading scene.
    void startGame();

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    LoadingScene();
    // Sounds, then readSave.
    void load();
    // Save data, start date, toys while away, the pending stage penalty; false while the save
    // cannot be read.
    bool readSave();

    bool saveRead = false;
};
