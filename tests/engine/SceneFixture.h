// A running scene with one plain layer, on a freshly booted harness; and small probes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/Director.h"
#include "engine/Layer.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    // The frame being stepped (1 for the first frame), read from inside callbacks.
    static uint64_t frame() { return director()->getTotalFrames(); }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

// Names a case of a parameterised test after its `what` text ("scale zero" -> scale_zero), and
// prints it by that text.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
#define SORVEL_PRINT_CASE(Case)                            \
    inline void PrintTo(const Case& c, std::ostream* os) { \
        *os << c.what;                                     \
    }

// A node that counts how many of its kind are alive.
class Probe : public eng::Node {
public:
    static Probe* create() { return eng::createObject<Probe>(); }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    static inline int alive = 0;
};

// A scene that counts its onEnter calls and how many of its kind are alive.
class ProbeScene : public eng::Scene {
public:
    static ProbeScene* create() { return eng::createObject<ProbeScene>(); }
    ProbeScene() { ++alive; }
    ~ProbeScene() override { --alive; }
    void onEnter() override {
        eng::Scene::onEnter();
        ++entered;
    }
    int entered = 0;
    static inline int alive = 0;
};
