/*
 * Shows one of up to three pictures, normal, pressed or disabled, according to the widget's state.
 * Each picture is a child sprite held in a slot; the load methods fill the slots through
 * loadPicture and then call updatePictures to choose the visible one. The normal picture alone
 * decides the button's size.
 */
#include "engine/Button.h"

#include "StatePictures.h"

namespace eng {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    return createObject<Button>(normal, pressed, disabled);
}

bool Button::init() {
    return init("", "", "");
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    // Only the normal picture can make init fail; a missing pressed or disabled one leaves its
    // slot empty.
    if (!loadTextureNormal(normal))
        return false;
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    // Each result is stored first so that a failed load does not keep && from trying the remaining
    // pictures.
    const bool a = loadTextureNormal(normal);
    const bool b = loadTexturePressed(pressed);
    const bool c = loadTextureDisabled(disabled);
    return a && b && c;
}

// The old picture goes before the new one is tried, so after a failure the slot is null and not
// the former sprite. An empty name just clears the slot and counts as success.
bool Button::loadPicture(Sprite*& slot, const std::string& file) {
    if (slot)
        removeChild(slot, true);
    slot = nullptr;
    if (file.empty())
        return true;
    slot = Sprite::create(file);  // warns when the picture is missing
    if (!slot)
        return false;
    // A picture loaded after setOpacity or setColor has to take on the values the button already
    // has.
    slot->setOpacity(getOpacity());
    slot->setColor(getColor());
    addChild(slot);
    return true;
}

bool Button::loadTextureNormal(const std::string& file) {
    const bool loaded = loadPicture(normal_, file);
    // Without a normal picture the button's size becomes a default Size.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updatePictures();
    return loaded;
}

bool Button::loadTexturePressed(const std::string& file) {
    const bool loaded = loadPicture(pressed_, file);
    updatePictures();
    return loaded;
}

bool Button::loadTextureDisabled(const std::string& file) {
    const bool loaded = loadPicture(disabled_, file);
    updatePictures();
    return loaded;
}

void Button::setOpacity(uint8_t opacity) {
    Widget::setOpacity(opacity);
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture)
            picture->setOpacity(opacity);
    }
}

void Button::setColor(const Color3B& color) {
    Widget::setColor(color);
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture)
            picture->setColor(color);
    }
}

void Button::updatePictures() {
    showStatePicture(*this, isEnabled(), isHighlighted(), normal_, pressed_, disabled_);
}

}  // namespace eng
