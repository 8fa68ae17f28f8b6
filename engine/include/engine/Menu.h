// Menus: a plane of tappable items (pictures or labels) with one touch listener.
//
// Decisions a caller must know:
// - A menu claims a touch only when it lands on an item that is enabled and visible, and then
//   swallows it; any other touch goes on to the nodes below. A hidden or disabled menu claims
//   nothing. Items are hit in the reverse of their draw order (highest z first), so the item
//   drawn on top wins; a point outside the view of a scroll view around the menu hits nothing.
// - The item under the finger is shown selected; the one under the finger at release is
//   activated: its callback runs with the item as sender (the callback may disable the item,
//   replace its images or remove the whole menu).
// - A menu is a layer: it covers the design area and is placed by its lower-left corner, at
//   (0, 0) unless moved.
// - A picture item shows one of its images: the selected one while pressed (when it has one),
//   the disabled one while disabled (else the normal one), the normal one otherwise. Images are
//   its children, centred in it; its content size is the normal image's size times that image's
//   scale. Replacing an image removes the old one with its children.
// - Opacity and colour of an item are its own and do not reach its images.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Event.h"
#include "engine/Layer.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The rectangle that takes touches, in the item's own space.
    virtual Rect rect() const;

protected:
    bool initWithCallback(Callback callback);

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    // Null when `normal` is null. `selected` and `disabled` may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // A null normal image is refused (logged); null selected or disabled images are allowed.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Node* normal_ = nullptr;  // children of the item
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item showing a label (or any node) placed at its lower-left corner; its touch rectangle
// follows the label's current size.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool init(Node* label, Callback callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Sets the text when the label is an eng::Label.
    void setString(const std::string& text);
    Rect rect() const override;

private:
    Node* label_ = nullptr;  // child of the item
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onExit() override;

private:
    friend struct TouchForwarding;  // hands the menu's touches to the handlers below
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemForTouch(const Vec2& location) const;
    void dropSelection();

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouch_ = -1;
};

}  // namespace eng
