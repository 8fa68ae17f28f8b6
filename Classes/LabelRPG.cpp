#include "LabelRPG.h"

#include <new>

#include "engine/FileUtils.h"

namespace {

constexpr float kLineSpacing = 15.f;

// The length of the UTF-8 character that starts with `lead`, judged by that byte alone.
int utf8Step(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

}  // namespace

LabelRPG* LabelRPG::createWithTTF(const eng::TTFConfig& config, const std::string& text,
                                  eng::TextHAlignment hAlignment, int maxLineWidth) {
    auto* label = new (std::nothrow) LabelRPG();
    if (label && eng::FileUtils::getInstance().isFileExist(config.fontFilePath) &&
        label->initWithTTF(config, "", hAlignment)) {
        label->setVerticalAlignment(eng::TextVAlignment::Top);
        label->setMaxLineWidth(static_cast<float>(maxLineWidth));
        label->setLineSpacing(kLineSpacing);
        label->setString(text);
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

void LabelRPG::setOriginalPosition(const eng::Vec2& p) {
    originalPosition = p;
    setPosition(p);
}

// --- Prefix mode ---------------------------------------------------------------------------------

void LabelRPG::setStringWithRunText(const std::string& t, float interval) {
    if (getLabelType() != Type::TTF)
        return;
    typedIndex = 0;
    runText = t;
    schedule([this](float) { typeNextCharacter(); }, interval, kTextTimer);
}

void LabelRPG::typeNextCharacter() {
    // A last character cut short steps past the end; that ends the typing too.
    if (typedIndex >= static_cast<int>(runText.size())) {
        unschedule(kTextTimer);
        return;
    }
    typedIndex += utf8Step(static_cast<unsigned char>(runText[typedIndex]));
    setString(runText.substr(0, typedIndex));
    repin();
}

// --- Reveal mode ---------------------------------------------------------------------------------

void LabelRPG::showRunText(float interval, const eng::Color3B& c) {
    typedIndex = 0;
    runText = getString();
    schedule([this, c](float) { revealNextLetter(c); }, interval, kTextTimer);
}

void LabelRPG::revealNextLetter(const eng::Color3B& c) {
    // At or past the end: a text set while revealing must not keep the timer alive.
    if (typedIndex >= getStringLength()) {
        unschedule(kTextTimer);
        return;
    }
    revealLetter(typedIndex, c);
    repin();
    ++typedIndex;
}

void LabelRPG::revealLetter(int index, const eng::Color3B& c) {
    eng::Sprite* letter = getLetter(index);
    if (!letter)
        return;  // spaces and line breaks have no letter
    if (letter->getColor() == eng::Color3B::WHITE)
        letter->setColor(c);
    letter->setOpacity(255);
}

// --- Both modes ----------------------------------------------------------------------------------

void LabelRPG::stopSchedule() {
    unschedule(kTextTimer);
}

void LabelRPG::showAllText(bool rebuild, const eng::Color3B& c) {
    if (rebuild) {
        setString("");
        setString(runText);
    } else {
        for (; typedIndex < getStringLength(); ++typedIndex)
            revealLetter(typedIndex, c);
    }
    repin();
}

void LabelRPG::repin() {
    const float s = getSystemFontSize();
    const eng::Size& size = getContentSize();
    const eng::Vec2 centre(originalPosition.x + s / 2 + size.width / 2,
                           originalPosition.y - size.height / 2 - s / 2);
    // Placed by its centre whatever its anchor.
    const eng::Vec2& a = getAnchorPoint();
    setPosition(centre.x + (a.x - 0.5f) * size.width, centre.y + (a.y - 0.5f) * size.height);
}
