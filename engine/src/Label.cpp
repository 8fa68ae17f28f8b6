/*
 * Lays text out into placed glyphs and draws them as one composed picture. The setters for text,
 * font, alignment and sizes store their value and run relayout(), which breaks the lines, fills
 * placed_ and its index placedByUtf16_, and drops the letters made so far. A change of the label's
 * or a letter's colour or opacity, or of a letter's visibility, only marks the picture stale. The
 * next draw() then calls compose(), which blends outlines and glyphs into canvas_ and makes
 * picture_ from it. getLetter() makes sprites on demand, and compose() reads their look back.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "Font.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace eng {

const char* const Label::kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A letter remembers whether it was given a colour or an opacity of its own (until then the
// label's are drawn), and has its label compose its picture again when its look changes.
class Label::Letter : public Sprite {
public:
    void setColor(const Color3B& color) override {
        Sprite::setColor(color);
        ownColor = true;
        changed();
    }
    void setOpacity(uint8_t opacity) override {
        Sprite::setOpacity(opacity);
        ownOpacity = true;
        changed();
    }
    void setVisible(bool visible) override {
        Sprite::setVisible(visible);
        changed();
    }
    // Without an owner the letter has left its label, so there is no picture to mark.
    void changed() {
        if (owner)
            owner->pictureStale_ = true;
    }
    Label* owner = nullptr;  // cleared when the label drops its letters
    // Stays set once a colour was given, even one equal to the label's, so later colour changes of
    // the label no longer reach this letter. ownOpacity works the same way.
    bool ownColor = false;
    bool ownOpacity = false;
};

namespace {

// Scripts written without spaces: a line may break before or after any of their characters.
bool isWideScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// 0x3000 is the ideographic space, which isWideScript() also accepts, so callers must test for a
// space first. A tab or a line end does not count as a space here.
bool isSpace(char32_t c) {
    return c == ' ' || c == 0x3000;
}

// Punctuation that must not start a line, and punctuation that must not end one.
bool isClosing(char32_t c) {
    static const std::u32string closing = U"，。、！？：；）」』】〉》〕…ー～,.!?:;)]}";
    return closing.find(c) != std::u32string::npos;
}

bool isOpening(char32_t c) {
    static const std::u32string opening = U"（「『【〈《〔([{";
    return opening.find(c) != std::u32string::npos;
}

// The prohibitions come first and win over the permissions. No break is allowed before a space, so
// spaces stay at the end of the line they follow: "ab cd" can break only between the space and
// "c".
bool mayBreakBetween(char32_t left, char32_t right) {
    if (isSpace(right) || isClosing(right) || isOpening(left))
        return false;
    return isSpace(left) || isWideScript(left) || isWideScript(right);
}

float alignmentFactor(TextHAlignment a) {
    switch (a) {
        case TextHAlignment::Left:
            return 0.f;
        case TextHAlignment::Center:
            return 0.5f;
        case TextHAlignment::Right:
            return 1.f;
    }
    // Reached only by a value outside the enumerators, which is treated like Left.
    return 0.f;
}

float alignmentFactor(TextVAlignment a) {
    switch (a) {
        case TextVAlignment::Top:
            return 0.f;
        case TextVAlignment::Center:
            return 0.5f;
        case TextVAlignment::Bottom:
            return 1.f;
    }
    return 0.f;
}

// Rounds to the nearest whole pixel and never goes below 1: 12.5 gives 13, and 0.2 or a negative
// size gives 1.
int pixelSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

}  // namespace

Label::Label() = default;

Label::~Label() {
    // Someone may still hold a letter after the label is gone. Clearing owner keeps its setters
    // from writing to the destroyed label.
    for (RefPtr<Letter>& letter : letters_) {
        if (letter)
            letter->owner = nullptr;
    }
}

// --- Creation -------------------------------------------------------------------------------

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, float maxLineWidth) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(config, text, hAlignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    if (label) {
        // Box and vertical alignment must be in place before initWithTTF(), because the first
        // layout runs inside it.
        label->dimensions_ = dimensions;
        label->vAlignment_ = vAlignment;
        if (label->initWithTTF(TTFConfig(fontFile, fontSize), text, hAlignment)) {
            label->autorelease();
            return label;
        }
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The name is used only if it is the path of an existing file. Any other name, such as that of
    // a font family, selects the default font file.
    const bool isFile = !fontName.empty() && FileUtils::getInstance().isFileExist(fontName);
    auto* label = new (std::nothrow) Label();
    if (label) {
        label->dimensions_ = dimensions;
        label->vAlignment_ = vAlignment;
        label->systemFontSize_ = fontSize;
        const TTFConfig config(isFile ? fontName : kDefaultFontFile, fontSize);
        if (label->initWithTTF(config, text, hAlignment)) {
            // Set after initWithTTF(), which records Type::TTF on its way and would overwrite an
            // earlier value.
            label->type_ = Type::SystemFont;
            label->autorelease();
            return label;
        }
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startChar) {
    auto* label = new (std::nothrow) Label();
    if (label) {
        // The map must be stored before initWithSource(), since the layout run there asks source()
        // for its glyphs. The label starts with no text.
        label->charMap_ = CharMapFont::create(charMapFile, itemWidth, itemHeight, startChar);
        if (label->charMap_ && label->initWithSource(Type::CharMap, "")) {
            label->autorelease();
            return label;
        }
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth) {
    hAlignment_ = hAlignment;
    maxLineWidth_ = maxLineWidth;
    // The font is opened first, so a failure here ends the set-up before the node is initialised
    // or any text is laid out.
    return openFace(config, outlineWidth_) && initWithSource(Type::TTF, text);
}

bool Label::initWithSource(Type type, const std::string& text) {
    if (!Node::init())
        return false;
    type_ = type;
    setAnchorPoint(anchor::Middle);
    text_ = text;
    // Called directly because setString() returns early for unchanged text, which would leave a
    // label created with empty text without its first layout.
    relayout();
    return true;
}

// Looks up the plain face and, for a width above 0, the outline face. Members are assigned only
// once both are found, so a failure leaves the label with the font it had. A width of 0 clears
// outlineFace_.
bool Label::openFace(const TTFConfig& config, int outlineWidth) {
    TrueTypeFont* face = TrueTypeFont::get(config.fontFilePath, pixelSize(config.fontSize));
    if (!face)
        return false;
    TrueTypeFont* outline = nullptr;
    if (outlineWidth > 0) {
        outline = TrueTypeFont::get(config.fontFilePath, pixelSize(config.fontSize), outlineWidth);
        if (!outline)
            return false;
    }
    config_ = config;
    face_ = face;
    outlineFace_ = outline;
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // A character map label has no font file to change, so it answers false, as does a font that
    // can't be opened. Either way the old layout stays.
    if (type_ == Type::CharMap || !openFace(config, outlineWidth_))
        return false;
    relayout();
    return true;
}

// A character map takes precedence over a face. The result is null when the label has neither, and
// callers check for that.
GlyphSource* Label::source() const {
    if (charMap_)
        return charMap_.get();
    return face_;
}

// --- Text and layout ------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    setAlignment(alignment, vAlignment_);
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    setAlignment(hAlignment_, alignment);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlignment_ && v == vAlignment_)
        return;
    hAlignment_ = h;
    vAlignment_ = v;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_)
        return;
    maxLineWidth_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_)
        return;
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    relayout();
}

float Label::getLineHeight() const {
    GlyphSource* glyphs = source();
    return glyphs ? glyphs->lineHeight() : 0.f;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    if (type_ == Type::CharMap || width == outlineWidth_ || width < 0)
        return;
    // Asks for the outline face before the width is stored, so a width the font can't supply
    // leaves the present outline in use. A width of 0 needs no such face and removes the outline.
    if (width > 0 && !TrueTypeFont::get(config_.fontFilePath, pixelSize(config_.fontSize), width)) {
        return;
    }
    outlineWidth_ = width;
    openFace(config_, outlineWidth_);
    // The outline adds a margin on all four sides, so a new width changes the content size and
    // moves every glyph.
    relayout();
}

// Rebuilds the whole layout from the current text, font and sizes. Letters obtained earlier are
// detached and no longer affect the picture, so callers must fetch them again with getLetter().
void Label::relayout() {
    pictureStale_ = true;
    placed_.clear();
    for (RefPtr<Letter>& letter : letters_) {
        if (letter)
            letter->owner = nullptr;  // a letter kept by someone stays, unattached
    }
    letters_.clear();
    const std::vector<utf8::Char> chars = utf8::decode(text_);
    // Characters above 0xFFFF take two UTF-16 units. If such a character comes last, at index 1,
    // the length is 1 + 2 = 3.
    utf16Length_ =
        chars.empty() ? 0 : chars.back().utf16Index + (chars.back().code > 0xFFFF ? 2 : 1);
    // -1 means that nothing is drawn for this unit: a space, a line end, a character without a
    // glyph or the second half of a surrogate pair.
    placedByUtf16_.assign(static_cast<size_t>(utf16Length_), -1);
    GlyphSource* glyphs = source();
    if (!glyphs)
        return;

    // 0 means no wrapping. When both the box and the line limit are set the narrower one counts:
    // 200 and 150 wrap at 150.
    float wrap = dimensions_.width > 0 ? dimensions_.width : 0.f;
    if (maxLineWidth_ > 0)
        wrap = wrap > 0 ? std::min(wrap, maxLineWidth_) : maxLineWidth_;

    // Pass 1: each character's pen position and line; lines break greedily at "\n" and, with a
    // wrapping width, at the last break opportunity before the character that overflows.
    struct Pen {
        const Glyph* glyph = nullptr;
        float x = 0.f;
        float advance = 0.f;
        int line = 0;
    };
    std::vector<Pen> pens(chars.size());
    std::vector<float> lineWidths;
    size_t lineStart = 0;
    size_t lastBreak = 0;  // first character of the next line at the last opportunity; 0: none
    float x = 0.f;
    // Records the width of the line from lineStart up to, but not including, end. The width is the
    // furthest right edge, so skipping spaces drops only the trailing ones, as an inner space has
    // a letter to its right. A wrapped line is trimmed; one that ends at a line end or with the
    // text keeps its trailing spaces.
    const auto endLine = [&](size_t end, bool trimSpaces) {
        float width = 0.f;
        for (size_t k = lineStart; k < end; ++k) {
            if (chars[k].code == '\n' || (trimSpaces && isSpace(chars[k].code)))
                continue;
            width = std::max(width, pens[k].x + pens[k].advance);
        }
        lineWidths.push_back(width);
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t code = chars[i].code;
        Pen& pen = pens[i];
        // The number of finished lines is also the index of the current one.
        pen.line = static_cast<int>(lineWidths.size());
        if (code == '\n') {
            pen.x = x;
            endLine(i, false);
            lineStart = i + 1;
            lastBreak = 0;
            x = 0.f;
            continue;
        }
        // A character the font lacks keeps its place in pens but has no advance and draws nothing.
        pen.glyph = glyphs->glyph(code);
        pen.advance = pen.glyph ? pen.glyph->advance : 0.f;
        // The first character of a line is not kerned, since its predecessor stands on another
        // line.
        float kern = i > lineStart ? glyphs->kerning(chars[i - 1].code, code) : 0.f;
        // Requiring i > lineStart puts at least one character on each wrapped line, even one wider
        // than the limit; otherwise empty lines would be added. Spaces may hang over the edge and
        // never cause a wrap.
        if (wrap > 0 && i > lineStart && !isSpace(code) && x + kern + pen.advance > wrap) {
            // Without a break opportunity on this line, the word is split before the current
            // character. Take "ab cd" with advances of 10, no kerning and a limit of 45: "d" would
            // end at 50, the last opportunity is index 3, so the line closes with width 20, "c"
            // moves to x 0 of the next line and "d" follows at 10.
            const size_t next = lastBreak > lineStart ? lastBreak : i;
            endLine(next, true);
            lineStart = next;
            lastBreak = 0;
            x = 0.f;
            // Characters after the break were placed on the old line, so their positions, kerning
            // and line index are worked out again. None of them offers a later break, because
            // lastBreak was the latest one, and so it can restart at 0.
            for (size_t k = next; k < i; ++k) {
                if (k > next)
                    x += glyphs->kerning(chars[k - 1].code, chars[k].code);
                pens[k].x = x;
                pens[k].line = static_cast<int>(lineWidths.size());
                x += pens[k].advance;
            }
            pen.line = static_cast<int>(lineWidths.size());
            // The kerning found above belonged to the old line. It becomes 0 if this character now
            // starts the new one.
            kern = i > lineStart ? glyphs->kerning(chars[i - 1].code, code) : 0.f;
        }
        x += kern;
        pen.x = x;
        x += pen.advance;
        if (i + 1 < chars.size() && mayBreakBetween(code, chars[i + 1].code))
            lastBreak = i + 1;
    }
    // Text that ends in a line end gets a last, empty line that counts towards the height, while
    // empty text has no lines at all.
    if (!chars.empty())
        endLine(chars.size(), false);

    // Pass 2: the box, then each ink glyph's picture corner in label space (y up).
    const float lineHeight = glyphs->lineHeight();
    const auto lines = static_cast<float>(lineWidths.size());
    // Spacing goes between lines only: three lines of 20 with a spacing of 5 are 70 high.
    const float textHeight = lines > 0 ? lines * lineHeight + (lines - 1) * lineSpacing_ : 0.f;
    const float textWidth =
        lineWidths.empty() ? 0.f : *std::max_element(lineWidths.begin(), lineWidths.end());
    // A dimension above 0 fixes that side of the box; otherwise the side follows the text.
    const float boxWidth = dimensions_.width > 0 ? dimensions_.width : textWidth;
    const float boxHeight = dimensions_.height > 0 ? dimensions_.height : textHeight;
    const auto outline = static_cast<float>(outlineFace_ ? outlineWidth_ : 0);
    setContentSize(Size(boxWidth + 2 * outline, boxHeight + 2 * outline));

    // Y points up, so the spare height is taken off the top edge. With a box of 100, text of 70,
    // an outline of 2 and Center, top is 2 + 100 - 15 = 87. Rounding the spare room down keeps the
    // shift to whole pixels.
    const float top =
        outline + boxHeight - std::floor((boxHeight - textHeight) * alignmentFactor(vAlignment_));
    const float hFactor = alignmentFactor(hAlignment_);
    for (size_t i = 0; i < chars.size(); ++i) {
        const Pen& pen = pens[i];
        // Blank glyphs such as spaces have already moved the pen and need no place in the picture.
        if (!pen.glyph || !pen.glyph->ink)
            continue;
        const float lineLeft =
            outline + std::floor((boxWidth - lineWidths[static_cast<size_t>(pen.line)]) * hFactor);
        const float lineTop = top - static_cast<float>(pen.line) * (lineHeight + lineSpacing_);
        Placed placed;
        placed.glyph = pen.glyph;
        placed.outline = outlineFace_ ? outlineFace_->glyph(chars[i].code) : nullptr;
        if (placed.outline && !placed.outline->ink)
            placed.outline = nullptr;
        // This is the pen at the top of its line. Adding a glyph's offset gives the top left
        // corner of that glyph's picture, so the plain and the outline glyph can share one pen.
        placed.pen = Vec2(lineLeft + pen.x, lineTop);
        placed.utf16Index = chars[i].utf16Index;
        // The slot is the size before push_back(), which is the index the new entry is about to
        // get.
        placedByUtf16_[static_cast<size_t>(placed.utf16Index)] = static_cast<int>(placed_.size());
        placed_.push_back(placed);
    }
}

// --- Letters --------------------------------------------------------------------------------

Sprite* Label::getLetter(int index) {
    if (index < 0 || index >= static_cast<int>(placedByUtf16_.size()))
        return nullptr;
    // The index counts UTF-16 units, not characters. In a text of "a", one character above 0xFFFF
    // and "b", the letters are at 0, 1 and 3, and index 2 gives null.
    const int slot = placedByUtf16_[static_cast<size_t>(index)];
    if (slot < 0)
        return nullptr;
    // letters_ runs parallel to placed_ but is sized on the first request, so labels whose letters
    // nobody asks for hold no sprites.
    if (letters_.size() < placed_.size())
        letters_.resize(placed_.size());
    RefPtr<Letter>& letter = letters_[static_cast<size_t>(slot)];
    if (!letter) {
        const Placed& placed = placed_[static_cast<size_t>(slot)];
        auto* made = new (std::nothrow) Letter();
        if (!made)
            return nullptr;
        if (!made->init()) {
            delete made;
            return nullptr;
        }
        const Vec2 corner = placed.pen + placed.glyph->offset;
        const Size& size = placed.glyph->rect.size;
        made->setTextureRect(Rect(0, 0, size.width, size.height));
        made->owner = this;
        // Places the sprite at the centre of the glyph's picture: a corner at (10, 40) with a size
        // of 8 by 12 gives (14, 34). compose() does not read this position, so moving a letter
        // leaves the drawn glyph where it is.
        made->setPosition(corner.x + size.width / 2, corner.y - size.height / 2);
        letter = made;
        // The RefPtr now holds a reference of its own, so the one from new is given up and the
        // letter lives as long as its holders do.
        made->release();
    }
    return letter.get();
}

// --- Drawing ------------------------------------------------------------------------------

void Label::setColor(const Color3B& color) {
    // Compared before the base class stores the new value, as getColor() would otherwise already
    // return it. Setting the same colour again costs no new picture.
    if (color != getColor())
        pictureStale_ = true;
    Node::setColor(color);
}

void Label::setOpacity(uint8_t opacity) {
    if (opacity != getOpacity())
        pictureStale_ = true;
    Node::setOpacity(opacity);
}

namespace {

// Straight-alpha "over" of `source` (tinted by `tint`) onto `target` at (x, y), y down.
void blendOnto(Image& target, const Image& source, const Rect& from, int x, int y,
               const Color4B& tint) {
    const auto fromX = static_cast<int>(from.origin.x);
    const auto fromY = static_cast<int>(from.origin.y);
    // Clips to the target. At x -3 the first three source columns are skipped; at x 95 in a target
    // 100 wide, only columns 0 to 4 of a glyph are drawn. A glyph wholly outside leaves an empty
    // range, and the loops do nothing.
    const int x0 = std::max(0, -x);
    const int y0 = std::max(0, -y);
    const int x1 = std::min(static_cast<int>(from.size.width), target.getWidth() - x);
    const int y1 = std::min(static_cast<int>(from.size.height), target.getHeight() - y);
    for (int row = y0; row < y1; ++row) {
        const uint8_t* s = source.getData() +
                           (static_cast<size_t>(fromY + row) * source.getWidth() + fromX + x0) * 4;
        uint8_t* d =
            target.getData() + (static_cast<size_t>(y + row) * target.getWidth() + x + x0) * 4;
        for (int column = x0; column < x1; ++column, s += 4, d += 4) {
            // Coverage times tint opacity, so 200 with a tint of 128 gives 100.
            const int sa = s[3] * tint.a / 255;
            if (sa == 0)
                continue;
            const int r = s[0] * tint.r / 255;
            const int g = s[1] * tint.g / 255;
            const int b = s[2] * tint.b / 255;
            if (d[3] == 0) {  // most pixels: nothing under them yet
                d[0] = static_cast<uint8_t>(r);
                d[1] = static_cast<uint8_t>(g);
                d[2] = static_cast<uint8_t>(b);
                d[3] = static_cast<uint8_t>(sa);
                continue;
            }
            // What is underneath keeps the share the new pixel lets through. With sa 100 over an
            // opaque pixel, da is 155 and a is 255, so red 255 over red 0 becomes 100. The
            // division by a is never by zero, because sa is above 0 here.
            const int da = d[3] * (255 - sa) / 255;
            const int a = sa + da;
            d[0] = static_cast<uint8_t>((r * sa + d[0] * da) / a);
            d[1] = static_cast<uint8_t>((g * sa + d[1] * da) / a);
            d[2] = static_cast<uint8_t>((b * sa + d[2] * da) / a);
            d[3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace

void Label::compose() {
    // Cleared before the early return, so a label with nothing to draw is not composed again on
    // each draw. The old picture is dropped for the same reason: it must not stay on screen when
    // the new text is blank.
    pictureStale_ = false;
    picture_ = RefPtr<Texture2D>();
    const Size& size = getContentSize();
    // Rounded up so that a fractional size does not cut off the last column or row.
    const auto width = static_cast<int>(std::ceil(size.width));
    const auto height = static_cast<int>(std::ceil(size.height));
    if (placed_.empty() || width <= 0 || height <= 0)
        return;

    // letters_ may be empty while placed_ is not, so a glyph without a letter yields null and
    // takes the label's look.
    const auto letterAt = [&](size_t k) -> const Letter* {
        return k < letters_.size() ? letters_[k].get() : nullptr;
    };
    // A letter's own opacity replaces the label's; the two are not multiplied.
    const auto opacityOf = [&](const Letter* letter) {
        return letter && letter->ownOpacity ? letter->getOpacity() : getOpacity();
    };
    Image& image = canvas_;
    image.initWithRawData(nullptr, width, height);
    bool inked = false;
    const auto put = [&](const Glyph& glyph, const Placed& placed, const Color4B& tint) {
        if (tint.a == 0)
            return;
        const Vec2 corner = placed.pen + glyph.offset;
        // The picture's rows count down from the top while label space counts up: with a height of
        // 50, a corner at y 40 lands on row 10.
        blendOnto(image, *glyph.image, glyph.rect, static_cast<int>(std::lround(corner.x)),
                  static_cast<int>(std::lround(size.height - corner.y)), tint);
        inked = true;
    };
    // Every outline first, so that no outline covers a neighbouring letter.
    for (size_t k = 0; k < placed_.size(); ++k) {
        const Letter* letter = letterAt(k);
        if (!placed_[k].outline || (letter && !letter->isVisible()))
            continue;
        Color4B tint = outlineColor_;
        tint.a = static_cast<uint8_t>(tint.a * opacityOf(letter) / 255);
        put(*placed_[k].outline, placed_[k], tint);
    }
    for (size_t k = 0; k < placed_.size(); ++k) {
        const Letter* letter = letterAt(k);
        if (letter && !letter->isVisible())
            continue;
        const Color3B& color = letter && letter->ownColor ? letter->getColor() : getColor();
        put(*placed_[k].glyph, placed_[k], Color4B(color, opacityOf(letter)));
    }
    // When all glyphs are hidden or fully transparent, picture_ stays empty and draw() skips the
    // label.
    if (inked)
        picture_ = Texture2D::createWithImage(image);
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    // Composing waits until here, so several changes between two draws cost one new picture.
    if (pictureStale_)
        compose();
    if (!picture_)
        return;
    // The picture may be up to a pixel higher than the label, as its size was rounded up. It hangs
    // from the top edge, from which compose() counted the rows: a height of 20.4 gives a picture
    // of 21 whose bottom lies at -0.6.
    const auto width = static_cast<float>(picture_->getPixelsWide());
    const auto height = static_cast<float>(picture_->getPixelsHigh());
    // Colour and opacity are in the picture already.
    renderer.drawTexture(*picture_, Rect(0, 0, width, height),
                         Rect(0, getContentSize().height - height, width, height), toWorld,
                         Color4B(255, 255, 255, 255));
}

}  // namespace eng
