/*
 * Sets scenes and layers up at window size, and colour layers with a size and fill of their own.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

bool Scene::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    addChild(Camera::create());
    return true;
}

bool Layer::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint(anchor::BottomLeft);
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    // Must follow Layer::init(), which sets the window's size and would overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // Color3B carries no alpha, so it is kept as opacity.
    setOpacity(color.a);
    return true;
}

}  // namespace eng
