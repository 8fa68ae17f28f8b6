// Scenes and layers: the roots and full-screen planes of the scene graph.
// A layer's content size defaults to the design area (600 x 1024) and it is positioned by its
// lower-left corner, while scaling and rotating about its centre (a popup grows from the middle). A
// colour layer fills its content rectangle; its colour and opacity touch only the fill, never its
// children.
#pragma once

#include "engine/Node.h"

namespace eng {

class Camera : public Node {
public:
    static Camera* create() { return createObject<Camera>(); }
};

class Scene : public Node {
public:
    static Scene* create() { return createObject<Scene>(); }
    // Adds the scene's default camera as its first child.
    bool init() override;
};

class Layer : public Node {
public:
    static Layer* create() { return createObject<Layer>(); }
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color) { return createObject<LayerColor>(color); }
    static LayerColor* create(const Color4B& color, float width, float height) {
        return createObject<LayerColor>(color, width, height);
    }
    using Layer::init;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init(const Color4B& color) { return initWithColor(color); }
    bool init(const Color4B& color, float w, float h) { return initWithColor(color, w, h); }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
};

}  // namespace eng
