// One frame step of a busy scene: per-frame updates, keyed timers, an action on every node, and a
// tap dispatched through the touch listeners, for scenes of 200 and of 2,000 nodes; and emptying
// a layer of many children at once.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Layer.h"

namespace {

class Ticking : public eng::Node {
public:
    static Ticking* create() { return eng::createObject<Ticking>(); }
    void update(float dt) override { elapsed += dt; }
    float elapsed = 0.f;
};

// A home-screen-like tree: one layer of windows, each holding a few sprites-to-be.
void buildScene(int nodes) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* root = eng::Layer::create();
    scene->addChild(root);
    eng::EventDispatcher& events = director->getEventDispatcher();
    eng::Node* window = nullptr;
    for (int i = 0; i < nodes; ++i) {
        Ticking* node = Ticking::create();
        node->setPosition(static_cast<float>(i % 600), static_cast<float>(i % 1024));
        if (i % 10 == 0) {
            window = node;
            root->addChild(node, i % 7, i);
            auto* listener = eng::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
            listener->onTouchEnded = [](eng::Touch*, eng::Event*) {};
            events.addEventListenerWithSceneGraphPriority(listener, node);
            node->scheduleUpdate();
        } else {
            window->addChild(node, 0, i);
        }
        if (i % 5 == 0)
            node->schedule([](float) {}, 0.04f, "textTimer");
        node->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(0.5f, {10, 0}), eng::MoveBy::create(0.5f, {-10, 0}),
             eng::CallFunc::create([] {})})));
    }
    director->runWithScene(scene);
    director->stepFrame(1.f / 30.f);  // settles the pool and the registry
}

void BM_FrameStep(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    eng::Director* director = eng::Director::getInstance();
    eng::EventDispatcher& events = director->getEventDispatcher();
    for (auto _ : state) {
        events.handleTouchBegan(0, {300, 500});
        events.handleTouchEnded(0, {300, 500});
        director->stepFrame(1.f / 30.f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->reset();
}
BENCHMARK(BM_FrameStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The frame alone, without the tap.
void BM_FrameStepNoInput(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state)
        director->stepFrame(1.f / 30.f);
    director->reset();
}
BENCHMARK(BM_FrameStepNoInput)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// removeAllChildren on a layer of the running scene: every child exits, is cleaned up and goes.
void BM_RemoveAllChildren(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i)
            layer->addChild(eng::Node::create());
        eng::AutoreleasePool::drain();
        state.ResumeTiming();
        layer->removeAllChildren();
        eng::AutoreleasePool::drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->reset();
}
BENCHMARK(BM_RemoveAllChildren)->Arg(4000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
