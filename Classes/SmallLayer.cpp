#include "SmallLayer.h"

#include <new>

#include "AudioManager.h"
#include "Config.h"
#include "engine/Director.h"
#include "engine/Event.h"

namespace {

constexpr const char* kFont = "fonts/lanobePOP.otf";
constexpr float kBodyTextWidth = 500;

// Tagged nodes sit at their tag as z-order; untagged ones at 0.
void addTagged(eng::Node* parent, eng::Node* child, int tag) {
    parent->addChild(child, tag == -1 ? 0 : tag, tag);
}

}  // namespace

SmallLayer* SmallLayer::create() {
    SmallLayer* layer = new (std::nothrow) SmallLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SmallLayer::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 90)))
        return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

// --- The window frame ----------------------------------------------------------------------------

eng::Scale9Sprite* SmallLayer::createFrame(float height, float width) {
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create(
        "img/window_waku.png", eng::Rect(0, 0, 180, 180), eng::Rect(60, 60, 60, 60));
    if (!frame)
        return nullptr;
    frame->setContentSize(eng::Size(width, height));
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    frame->setPosition(visible.width / 2, visible.height / 2);
    return frame;
}

eng::Sprite* SmallLayer::addTitlePlate(eng::Node* parent, const eng::Node* frame, int tag) {
    eng::Sprite* plate = eng::Sprite::create("img/window_title.png");
    if (!plate || !parent || !frame)
        return nullptr;
    if (parent == frame) {
        const eng::Size& size = frame->getContentSize();
        plate->setPosition(size.width / 2, size.height);
    } else {
        eng::Rect box = frame->getBoundingBox();
        plate->setPosition(box.getMidX(), box.getMaxY());
    }
    addTagged(parent, plate, tag);
    return plate;
}

eng::Label* SmallLayer::addTitle(const eng::Node* plate, const std::string& title, int tag) {
    eng::Label* label = eng::Label::createWithTTF(title, kFont, 40);
    if (!label || !plate || !plate->getParent())
        return nullptr;
    label->setColor(eng::Color3B::WHITE);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(plate->getPosition());
    addTagged(plate->getParent(), label, tag);
    return label;
}

eng::Label* SmallLayer::addBodyText(eng::Node* frame, const eng::Node* picture,
                                    const std::string& text) {
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), text,
                                                  eng::TextHAlignment::Center, kBodyTextWidth);
    if (!label || !frame)
        return nullptr;
    label->setColor(COLOR_TEXT);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size& size = frame->getContentSize();
    float y = size.height / 2;  // without a picture the text takes the middle
    if (picture)
        y = picture->getBoundingBox().getMinY() - label->getContentSize().height / 2 - 10;
    label->setPosition(size.width / 2, y);
    frame->addChild(label);
    return label;
}

eng::MenuItemSprite* SmallLayer::createButton(const std::string& picture, const std::string& sound,
                                              ButtonAction action) {
    eng::Sprite* pressed = eng::Sprite::create(picture);
    if (pressed) {
        pressed->setColor(eng::Color3B::GRAY);
        pressed->setScale(0.95f);
    }
    return eng::MenuItemSprite::create(eng::Sprite::create(picture), pressed,
                                       [sound, action](eng::MenuItem* sender) {
                                           AudioManager::getInstance()->playSound(sound);
                                           if (action)
                                               action(sender);
                                       });
}

eng::Menu* SmallLayer::addButtonMenu(eng::Node* frame, const std::vector<eng::MenuItem*>& buttons) {
    eng::Menu* menu = eng::Menu::create();
    if (!menu || !frame)
        return nullptr;
    for (eng::MenuItem* button : buttons) {
        if (button)
            menu->addChild(button);
    }
    menu->setPosition(0, 0);
    frame->addChild(menu);
    return menu;
}

void SmallLayer::placeButtonPair(eng::Node* decline, eng::Node* accept, const eng::Node* text) {
    if (!text)
        return;
    eng::Rect box = text->getBoundingBox();
    float y = box.getMinY() - 20;
    if (decline) {
        decline->setAnchorPoint(eng::Vec2(1.f, 1.f));
        decline->setPosition(box.getMidX() - 10, y);
    }
    if (accept) {
        accept->setAnchorPoint(eng::Vec2(0.f, 1.f));
        accept->setPosition(box.getMidX() + 10, y);
    }
}

void SmallLayer::placeButtonUnder(eng::Node* button, const eng::Node* above, float gap) {
    if (!button || !above)
        return;
    eng::Rect box = above->getBoundingBox();
    button->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    button->setPosition(box.getMidX(), box.getMinY() - gap);
}
