#include "engine/Menu.h"

#include <algorithm>
#include <new>

#include "HitTest.h"
#include "StatePictures.h"
#include "TouchForwarding.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace eng {

// --- MenuItem -------------------------------------------------------------------------------

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init())
        return false;
    setAnchorPoint(anchor::Middle);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove the item (and its menu) from the tree.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    return Rect(0, 0, getContentSize().width, getContentSize().height);
}

// --- MenuItemSprite -------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createObject<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) {
        ENG_LOG_ERROR("menu: a picture item needs a normal image");
        return false;
    }
    if (!initWithCallback(std::move(callback)))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    RefPtr<Node> keep(image);  // its old parent may hold the only reference
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        if (image->getParent())
            image->removeFromParentAndCleanup(false);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        ENG_LOG_ERROR("menu: a picture item needs a normal image");
        return;
    }
    replaceImage(normal_, image);
    const Size& size = image->getContentSize();
    setContentSize(Size(size.width * image->getScaleX(), size.height * image->getScaleY()));
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImages();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages() {
    showStatePicture(*this, isEnabled(), isSelected(), normal_, selected_, disabled_);
}

// --- MenuItemLabel --------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createObject<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, Callback callback) {
    if (!label) {
        ENG_LOG_ERROR("menu: a label item needs a label");
        return false;
    }
    if (!initWithCallback(std::move(callback)))
        return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == label_)
        return;
    RefPtr<Node> keep(label);  // its old parent may hold the only reference
    if (label_)
        removeChild(label_, true);
    if (label->getParent())
        label->removeFromParentAndCleanup(false);
    label_ = label;
    label->setAnchorPoint(anchor::BottomLeft);
    label->setPosition(Vec2());
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

Rect MenuItemLabel::rect() const {
    return label_ ? label_->getBoundingBox() : Rect();
}

// --- Menu -----------------------------------------------------------------------------------

Menu* Menu::create() {
    return createObject<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createObject<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>());
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    for (MenuItem* item : items)
        addChild(item);

    listener_ = TouchForwarding::listen(this);
    return true;
}

MenuItem* Menu::itemForTouch(const Vec2& location) const {
    const std::vector<Node*> order = getChildrenInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        if (hit::hits(*item, item->rect(), location))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || tracking_ || !isVisibleInTree())
        return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item)
        return false;
    tracking_ = true;
    trackedTouch_ = touch->getId();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_)
        return;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_)
        return;
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = selectedItem_;
    dropSelection();
    if (item && enabled_)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_)
        return;
    dropSelection();
}

void Menu::dropSelection() {
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = RefPtr<MenuItem>();
    tracking_ = false;
    trackedTouch_ = -1;
}

void Menu::onExit() {
    dropSelection();
    Layer::onExit();
}

}  // namespace eng
