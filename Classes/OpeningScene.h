// OpeningScene: the opening story of a first run, played in a scenario player at
// Config::kTagScenarioLayer. The layer carries Config::kTagOpeningScene, by which the player knows
// its host; at the story's end the player calls load, which fades in 3 s to the boy selection.
// Story 0 counts as seen from the moment the opening starts. Main thread only.
#pragma once

#include "engine/Layer.h"
#include "engine/Types.h"

class AudioManager;

class OpeningScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static OpeningScene* create();
    bool init() override;

    // Starts the main music and the fade to the selection.
    void load();

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    OpeningScene();

    eng::Vec2 visibleOrigin;
    AudioManager& audioManager;
};
