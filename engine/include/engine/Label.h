// Label: a node that shows a text, in a TrueType face (TTF and system-font labels) or in a
// character map (a picture of equal cells, for number pop-ups). Anchor (0.5, 0.5) by default.
//
// Decisions a caller must know:
// - The content size follows the text at once: setString lays the text out before returning.
//   It is the widest line by the lines' total height (line height times lines, plus the line
//   spacing between lines); a dimension width or height, when set, replaces that side.
// - "\n" breaks lines. A wrapping width (the dimension width, or setMaxLineWidth) breaks lines
//   at spaces and between Chinese or Japanese characters, but never before closing punctuation
//   ("，", "。", "！", "」", ...) nor after opening punctuation; a word longer than the width is
//   cut.
// - The text is drawn in the label's colour and opacity, an outline below it when enabled.
// - Letters: getLetter(i) is a sprite for the character at UTF-16 index i of the text ("\n"
//   counted); characters without ink (spaces, line breaks) have none. A letter starts white and
//   at full opacity whatever the label's colour, and until it is given a colour or an opacity of
//   its own it is drawn with the label's. So a label at opacity 0 shows exactly the letters
//   given an opacity, each in its own colour. getOpacity() stays the label's own value.
//   Letters are made on first request and belong to the text: a new text drops them. Only a
//   letter's colour, opacity and visibility are drawn; moving or scaling one changes nothing.
// - The label draws as one picture of its own, composed again after any change of its text,
//   layout, colour, opacity or letters (software renderers tint and fade slowly by the pixel).
// - A font file that is missing or not a font makes the TTF factories yield null (one warning
//   per file). System-font labels fall back to the default face; character maps yield null when
//   their picture can't be loaded.
// - Text is UTF-8; malformed bytes are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class GlyphSource;
class TrueTypeFont;
struct Glyph;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TTFConfig {
    std::string fontFilePath;  // asset-relative or absolute
    float fontSize = 12.f;

    TTFConfig() = default;
    TTFConfig(std::string path, float size) : fontFilePath(std::move(path)), fontSize(size) {}
};

class Label : public Node {
public:
    enum class Type { TTF, SystemFont, CharMap };
    // The system-font size of every label not made with a system font.
    static constexpr float kDefaultSystemFontSize = 12.f;
    // The system's face, used by system-font labels whose font name is not a font file.
    static const char* const kDefaultFontFile;

    // --- Creation -------------------------------------------------------------------------------
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                float maxLineWidth = 0.f);
    // `dimensions`: a width above 0 wraps and aligns the text in it; a height above 0 fixes the
    // height and aligns the text vertically in it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // `fontName` is a font file when one exists by that name, else the default face is used.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    // Cells of itemWidth x itemHeight pixels from `startChar` on, left to right, top to bottom.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startChar);

    Label();
    ~Label() override;
    // For subclasses made outside the factories: a TTF label, false when the font is rejected.
    bool initWithTTF(const TTFConfig& config, const std::string& text,
                     TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.f);

    Type getLabelType() const { return type_; }
    // False (the label unchanged) when the font is missing or rejected. TTF labels only.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    float getSystemFontSize() const { return systemFontSize_; }

    // --- Text -----------------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters as UTF-16 units: the range of getLetter's index.
    int getStringLength() const { return utf16Length_; }

    // --- Layout ---------------------------------------------------------------------------------
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    // Wraps lines longer than `width` (0: no wrapping) without widening the content to it.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Extra room between two lines, in points (may be negative).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    float getLineHeight() const;

    // --- Look -----------------------------------------------------------------------------------
    // TrueType labels only; the content grows by the width on every side. Width 0 turns it off.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineWidth() const { return outlineWidth_; }

    // --- Letters --------------------------------------------------------------------------------
    // Null when the index is outside the text or the character there has no ink.
    Sprite* getLetter(int index);

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    class Letter;
    struct Placed {
        const Glyph* glyph;
        const Glyph* outline;  // the same character in the outline face, or null
        Vec2 pen;              // the pen on the line's top edge, label space
        int utf16Index;
    };

    bool initWithSource(Type type, const std::string& text);
    void compose();  // the picture of the text as it looks now
    bool openFace(const TTFConfig& config, int outlineWidth);
    GlyphSource* source() const;
    void relayout();

    Type type_ = Type::TTF;
    std::string text_;
    int utf16Length_ = 0;
    TTFConfig config_;
    float systemFontSize_ = kDefaultSystemFontSize;
    TrueTypeFont* face_ = nullptr;         // owned by the face cache
    TrueTypeFont* outlineFace_ = nullptr;  // owned by the face cache
    std::unique_ptr<GlyphSource> charMap_;

    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    float maxLineWidth_ = 0.f;
    Size dimensions_;
    float lineSpacing_ = 0.f;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;

    std::vector<Placed> placed_;           // ink glyphs in text order
    std::vector<int> placedByUtf16_;       // UTF-16 index -> index in placed_, or -1
    std::vector<RefPtr<Letter>> letters_;  // by index in placed_, made on demand
    RefPtr<Texture2D> picture_;            // null when nothing shows
    Image canvas_;                         // where the picture is composed, kept for its memory
    bool pictureStale_ = true;
};

}  // namespace eng
