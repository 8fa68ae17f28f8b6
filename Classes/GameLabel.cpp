/*
 * Creates the label in kFont and passes a null on before its colour and anchor would be set.
 */
#include "GameLabel.h"

eng::Label* GameLabel::create(const std::string& text, float size, const eng::Color3B& color,
                              const eng::Vec2& anchor) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size);
    if (!label)
        return nullptr;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    return label;
}
