// DummyScene: the bounce scene between a friendship level story and the talk before the stage.
// 0.1 s after it starts it fades (1 s through light grey) to the scenario player's "begin" talk.
// Main thread only.
#pragma once

#include "engine/Layer.h"

class DummyScene : public eng::Layer {
public:
    static constexpr const char* kTimerKey = "aaaaaaacccccc";

    static DummyScene* create();
    // A new scene holding one bounce layer.
    static eng::Scene* createScene();
    bool init() override;

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    DummyScene() = default;
};
