/*
 * Lets the user edit one line of text in a widget that shows either the text or a placeholder. A
 * touch that ends inside the box makes it the single editing target, and the static handlers send
 * typed text and keys to that target. Changes made by typing go through changeText, which tells
 * the delegate, while setText changes the text silently. Both end in refresh, which brings the two
 * labels up to date.
 */
#include "engine/EditBox.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace eng {

namespace {

// The keyboard has one target: the box being edited, cleared when it ends or goes.
EditBox* editing = nullptr;

constexpr float kTextInset = 10.f;  // room between the box's left edge and the text

std::string withoutLineBreaks(const std::string& text) {
    std::string out = text;
    // Working on single bytes is enough, since in UTF-8 these two values never occur inside a
    // longer character. "a\r\nb" becomes "ab".
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }),
              out.end());
    return out;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    return createObject<EditBox>(size, background);
}

bool EditBox::init(const Size& size, Node* background) {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    background_ = background;
    if (background_) {
        RefPtr<Node> keep(background_);  // its old parent may hold the only reference
        if (background_->getParent())
            background_->removeFromParentAndCleanup(false);
        // The negative order draws the background beneath the box's labels.
        addChild(background_, -1);
        background_->setAnchorPoint(anchor::BottomLeft);
        background_->setPosition(Vec2());
    }
    // The labels do not exist yet when this reaches refresh, which is why refresh tests them for
    // null.
    setContentSize(size);
    rebuildLabels();
    return textLabel_ && placeholderLabel_;
}

// A destroyed box must not remain the keyboard's target. The delegate is not told here.
EditBox::~EditBox() {
    if (editing == this)
        editing = nullptr;
}

EditBox* EditBox::getEditing() {
    return editing;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (background_)
        background_->setContentSize(size);
    refresh();
}

// --- Text ---------------------------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    std::string line = withoutLineBreaks(text);
    // A limit of zero or less means no limit. The limit counts characters, not bytes.
    if (maxLength_ > 0)
        line = utf8::truncate(line, static_cast<size_t>(maxLength_));
    text_ = line;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    // Text already present is cut to the new limit at once, without a call to the delegate.
    if (maxLength_ > 0)
        setText(text_);
}

// The text is stored and shown before the delegate is called, so the delegate may read the box or
// set its text. Unchanged text causes no call, for instance when typing into a full box.
void EditBox::changeText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    refresh();
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

// --- Look ---------------------------------------------------------------------------------------

void EditBox::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    rebuildLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    if (textLabel_)
        textLabel_->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    if (placeholderLabel_)
        placeholderLabel_->setColor(color);
}

void EditBox::rebuildLabels() {
    const auto make = [this](Label*& label, const Color3B& color) {
        if (label)
            removeChild(label, true);
        label = fontFile_.empty() ? nullptr : Label::createWithTTF("", fontFile_, fontSize_);
        // Falls back to the system font when no font file is set or its label could not be made.
        // If this fails too, the label stays null and init reports failure.
        if (!label)
            label = Label::createWithSystemFont("", "", fontSize_);
        if (!label)
            return;
        label->setAnchorPoint(anchor::MiddleLeft);
        label->setColor(color);
        addChild(label);
    };
    make(textLabel_, fontColor_);
    make(placeholderLabel_, placeholderColor_);
    // The new labels have neither text nor position until refresh supplies them.
    refresh();
}

void EditBox::refresh() {
    const Vec2 start(kTextInset, getContentSize().height / 2);
    if (textLabel_) {
        textLabel_->setString(text_);
        textLabel_->setPosition(start);
        // Exactly one of the two labels is visible, depending on whether there is text.
        textLabel_->setVisible(!text_.empty());
    }
    if (placeholderLabel_) {
        placeholderLabel_->setString(placeholder_);
        placeholderLabel_->setPosition(start);
        placeholderLabel_->setVisible(text_.empty());
    }
}

// --- Editing ------------------------------------------------------------------------------------

void EditBox::beginEditing() {
    if (editing == this)
        return;
    // The former box finishes first, so its delegate hears of the end before this box's delegate
    // hears of the beginning.
    if (editing)
        editing->endEditing();
    editing = this;
    if (delegate_)
        delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (editing != this)
        return;
    // Cleared before the delegate is called, so a nested endEditing returns early and the delegate
    // may start editing another box.
    editing = nullptr;
    if (delegate_)
        delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& text) {
    if (!isEditing())
        return;
    std::string added = withoutLineBreaks(text);
    if (maxLength_ > 0) {
        const size_t have = utf8::characterCount(text_);
        // With a limit of 10 and 8 characters present the room is 2, so typing "abc" adds "ab".
        // The comparison keeps the unsigned subtraction from wrapping when the text is already at
        // or over the limit.
        const size_t room = have < static_cast<size_t>(maxLength_) ? maxLength_ - have : 0;
        added = utf8::truncate(added, room);
    }
    changeText(text_ + added);
}

void EditBox::deleteBackward() {
    if (!isEditing())
        return;
    changeText(utf8::dropLast(text_));
}

void EditBox::pressReturn() {
    if (!isEditing())
        return;
    RefPtr<EditBox> keep(this);  // the delegate may remove the box
    endEditing();
    // delegate_ is tested again because the call made by endEditing may have changed it.
    if (delegate_)
        delegate_->editBoxReturn(this);
}

// Returns whether a box took the text, even if the limit left nothing to add.
bool EditBox::handleTextInput(const std::string& text) {
    if (!editing)
        return false;
    editing->insertText(text);
    return true;
}

bool EditBox::handleKey(View::Key key) {
    if (!editing)
        return false;
    switch (key) {
        case View::Key::Backspace:
            editing->deleteBackward();
            return true;
        case View::Key::Return:
            editing->pressReturn();
            return true;
        default:
            // Other keys are reported as not handled, also while a box is being edited.
            return false;
    }
}

bool EditBox::onTouchBegan(Touch* touch, Event* event) {
    if (Widget::onTouchBegan(touch, event))
        return true;
    // A touch that reaches the box elsewhere closes the keyboard.
    if (isEditing())
        endEditing();
    return false;
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base class handles the end of the touch, which may change it.
    const bool wasTracking = isTracking();
    Widget::onTouchEnded(touch, event);
    if (wasTracking && takesTouches() && hitTest(touch->getLocation()))
        beginEditing();
}

void EditBox::onExit() {
    // A box that leaves the scene gives up the keyboard; for a box that is not being edited this
    // does nothing.
    endEditing();
    Widget::onExit();
}

}  // namespace eng
