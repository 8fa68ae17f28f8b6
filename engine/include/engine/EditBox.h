// EditBox: a one-line text field on a nine-slice background, with a placeholder shown while it
// is empty and a delegate told of editing.
//
// Decisions a caller must know:
// - A tap on the box starts editing (the delegate's began); keyboard input then goes to it
//   through insertText / deleteBackward / pressReturn, which the platform calls on the box
//   being edited (EditBox::getEditing()). Return ends editing: the delegate hears ended, then
//   return. A touch that reaches the box outside it, the box leaving the scene, or another box
//   starting to edit also ends editing (ended only).
// - The maximum length counts characters, not bytes. Typed text past it is dropped; setText
//   keeps only the first characters too. Line breaks are never typed: the box holds one line.
// - setText changes the text without telling the delegate; typing tells it (changed) after
//   each edit that changed the text.
// - The delegate is not owned and must outlive the box (or be cleared).
// - Anchor (0.5, 0.5); touch on by default.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/View.h"
#include "engine/Widget.h"

namespace eng {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* editBox) { (void)editBox; }
};

class EditBox : public Widget {
public:
    // The kind of return key the platform keyboard shows; a desktop keyboard ignores it.
    enum class ReturnType { Default, Done, Send, Search, Go, Next };

    // `background` (may be null) is stretched to the box: a nine-slice sprite.
    static EditBox* create(const Size& size, Node* background);
    bool init(const Size& size, Node* background);
    ~EditBox() override;

    // --- Text -----------------------------------------------------------------------------------
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // 0 or less: no limit.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }

    // --- Look -----------------------------------------------------------------------------------
    // The font of the text and the placeholder: a font file and a size. A file that is not a
    // font falls back to the system font (logged by the label).
    void setFont(const std::string& fontFile, float fontSize);
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // --- Editing --------------------------------------------------------------------------------
    static EditBox* getEditing();
    bool isEditing() const { return getEditing() == this; }
    void beginEditing();
    void endEditing();
    // Keyboard input of the platform (UTF-8; line breaks are dropped).
    void insertText(const std::string& text);
    void deleteBackward();
    void pressReturn();
    // The window's keyboard, for the box being edited: typed text, and keys (Backspace deletes,
    // Return presses return). False when no box takes it.
    static bool handleTextInput(const std::string& text);
    static bool handleKey(View::Key key);

    void setContentSize(const Size& size) override;
    void onExit() override;

protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    bool onTouchBegan(Touch* touch, Event* event) override;

private:
    void rebuildLabels();
    void refresh();
    void changeText(const std::string& text);

    Node* background_ = nullptr;  // children of the box
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    std::string fontFile_;
    float fontSize_ = 20.f;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
};

}  // namespace eng
