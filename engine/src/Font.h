// Glyph sources for the labels: TrueType faces (SDL2_ttf) and character maps (a picture of equal
// cells). Each glyph is a rectangle of a picture in memory, placed relative to its pen position
// on the top edge of its line; labels compose them into one texture of their own. TrueType
// glyphs are white with the coverage as alpha, cut to their ink.
//
// Faces are opened once per file, pixel size and outline width and kept for the process; glyph
// pictures are rendered on first use and kept with their face, so relaying a label (a typing
// label retypes 25 times a second) only looks glyphs up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace eng {

struct Glyph {
    float advance = 0.f;
    bool ink = false;              // false for spaces and other characters that draw nothing
    const Image* image = nullptr;  // owned by the source; null when there is no ink
    Rect rect;                     // pixels of `image`, y down
    // The picture's top-left corner relative to the pen on the line's top edge (y up).
    Vec2 offset;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Null when the source has no such character (it is then skipped).
    virtual const Glyph* glyph(char32_t code) = 0;
    virtual float lineHeight() const = 0;
    virtual float kerning(char32_t /*left*/, char32_t /*right*/) { return 0.f; }
};

// A TrueType face at one pixel size; with an outline width, its glyphs are the outlines only.
class TrueTypeFont : public GlyphSource {
public:
    // The cached face for the file (asset-relative or absolute), or null (one warning per file)
    // when the file is missing or not a font.
    static TrueTypeFont* get(const std::string& path, int pixelSize, int outline = 0);

    ~TrueTypeFont() override;
    const Glyph* glyph(char32_t code) override;
    float lineHeight() const override { return lineHeight_; }
    float kerning(char32_t left, char32_t right) override;
    int outline() const { return outline_; }

private:
    struct Face;
    struct Entry {
        Glyph glyph;
        Image image;
    };
    TrueTypeFont(std::unique_ptr<Face> face, int outline);

    std::unique_ptr<Face> face_;
    int outline_;
    float lineHeight_;
    std::unordered_map<char32_t, Entry> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;  // by pair; SDL_ttf may reload glyphs to answer
};

// Cells of `cellWidth` x `cellHeight` pixels read left to right, top to bottom, the first cell
// showing `firstChar`.
class CharMapFont : public GlyphSource {
public:
    // Null when the picture can't be loaded (the texture cache warns).
    static std::unique_ptr<CharMapFont> create(const std::string& file, int cellWidth,
                                               int cellHeight, int firstChar);
    const Glyph* glyph(char32_t code) override;
    float lineHeight() const override { return static_cast<float>(cellHeight_); }

private:
    CharMapFont() = default;
    RefPtr<Texture2D> texture_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int firstChar_ = 0;
    int cellCount_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace eng
