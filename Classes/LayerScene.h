// LayerScene: the scene a full-screen layer runs in, as its createScene() hands it to the director.
#pragma once

#include "engine/Layer.h"

namespace LayerScene {

// A new scene holding a new `Layer`; a layer that can't be made leaves the scene empty.
template <class Layer>
eng::Scene* create() {
    eng::Scene* scene = eng::Scene::create();
    if (Layer* layer = Layer::create())
        scene->addChild(layer);
    return scene;
}

}  // namespace LayerScene
