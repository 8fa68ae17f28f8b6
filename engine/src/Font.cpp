/*
 * Supplies glyph pictures and metrics from TrueType faces or from a picture divided into cells.
 * TrueTypeFont::get hands out one shared font per full path, size and outline; its glyph() renders
 * a character on first request and then answers from a map, as kerning() does for pairs.
 * CharMapFont renders nothing and only works out which rectangle of its texture's image a
 * character occupies. Returned glyph pointers lead into these maps, whose entries are not erased,
 * so they hold as long as the font does. The maps have no lock, so calls must not overlap between
 * threads.
 */
#include "Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace eng {

// Owns the open SDL_ttf font and closes it on destruction, also when get() gives up halfway.
struct TrueTypeFont::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font)
            TTF_CloseFont(font);
    }
};

namespace {

// The static runs TTF_Init once and keeps the answer, so a failure is logged once and not retried.
bool ensureTtf() {
    static const bool ready = [] {
        if (TTF_Init() == 0)
            return true;
        ENG_LOG_ERROR("text: SDL_ttf could not start: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

// The inked part of a glyph surface, white with the coverage as alpha, into `out`; `crop`
// receives that part's rectangle in the surface. False when nothing is inked.
bool inkImage(SDL_Surface* surface, Image& out, Rect& crop) {
    // RGBA32 fixes the byte order in memory on every platform, which is why alpha can be read as
    // the fourth byte of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    const auto alpha = [rgba](int x, int y) {
        // Rows are `pitch` bytes apart, which may be more than width * 4: with a pitch of 64,
        // pixel (2, 1) has its alpha at byte 64 + 8 + 3 = 75.
        return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // The bounds start inside out, so the first inked pixel sets all four; maxX still at -1 means
    // there was none.
    int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (alpha(x, y) == 0)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX >= 0) {
        // Both bounds are inclusive, hence the + 1: columns 3 to 7 are 5 pixels wide.
        out.initWithRawData(nullptr, maxX - minX + 1, maxY - minY + 1);
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                out.setPixel(x - minX, y - minY, Color4B(255, 255, 255, alpha(x, y)));
            }
        }
        crop = Rect(static_cast<float>(minX), static_cast<float>(minY),
                    static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
    }
    SDL_FreeSurface(rgba);
    return maxX >= 0;
}

}  // namespace

// face_ is declared before lineHeight_ and so is set first. The line skip must be read through the
// member, as the parameter has been moved from.
TrueTypeFont::TrueTypeFont(std::unique_ptr<Face> face, int outline)
    : face_(std::move(face)),
      outline_(outline),
      lineHeight_(static_cast<float>(TTF_FontLineSkip(face_->font))) {}

// Defined here because destroying face_ needs the complete Face type.
TrueTypeFont::~TrueTypeFont() = default;

TrueTypeFont* TrueTypeFont::get(const std::string& path, int pixelSize, int outline) {
    // Faces stay open to the end of the process; nothing closes them at exit.
    static auto& fonts =
        *new std::map<std::tuple<std::string, int, int>, std::unique_ptr<TrueTypeFont>>();
    // Keyed by path alone: one failure rules out further sizes and outlines of that file, while
    // fonts already open are still found above.
    static auto& rejected = *new std::unordered_set<std::string>();

    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (pixelSize <= 0 || outline < 0)
        return nullptr;
    // Uses the full path, so a relative and an absolute spelling of one file can share a font.
    const auto key = std::make_tuple(fullPath, pixelSize, outline);
    if (auto found = fonts.find(key); found != fonts.end())
        return found->second.get();
    if (rejected.count(fullPath) || !ensureTtf())
        return nullptr;

    if (fullPath.empty() || !FileUtils::getInstance().isFileExist(fullPath)) {
        ENG_LOG_WARN("text: font file missing: %s", path.c_str());
        rejected.insert(fullPath);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!face->font) {
        ENG_LOG_WARN("text: not a usable font: %s (%s)", path.c_str(), TTF_GetError());
        rejected.insert(fullPath);
        return nullptr;
    }
    // The outline is a setting of the open face, so each width needs a face of its own and is part
    // of the key.
    if (outline > 0)
        TTF_SetFontOutline(face->font, outline);
    // The constructor is private, out of reach of make_unique.
    auto font = std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(face), outline));
    return fonts.emplace(key, std::move(font)).first->second.get();
}

// Does not return null: a character that cannot be measured is stored with no advance and no ink,
// and so is not tried again.
const Glyph* TrueTypeFont::glyph(char32_t code) {
    if (auto found = glyphs_.find(code); found != glyphs_.end())
        return &found->second.glyph;

    Entry entry;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Control characters (tabs, carriage returns) take no room and draw nothing.
    if (code >= 0x20 &&
        TTF_GlyphMetrics32(face_->font, code, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        entry.glyph.advance = static_cast<float>(advance);
        // A space has an advance but an empty box, so rendering is skipped.
        entry.glyph.ink = maxX > minX && maxY > minY;
    }
    if (entry.glyph.ink) {
        SDL_Surface* surface =
            TTF_RenderGlyph32_Blended(face_->font, code, SDL_Color{255, 255, 255, 255});
        Rect crop;
        const bool inked = surface && inkImage(surface, entry.image, crop);
        if (surface)
            SDL_FreeSurface(surface);
        // If rendering fails or leaves no visible pixel, the glyph keeps its advance but draws
        // nothing.
        entry.glyph.ink = inked;
        if (inked) {
            entry.glyph.rect = Rect(0, 0, crop.size.width, crop.size.height);
            // SDL_ttf starts the surface at the left bearing when it is negative and at the top
            // of the line, and grows an outlined surface by the outline on every side.
            const auto outline = static_cast<float>(outline_);
            // With minX -2, outline 1 and a crop at (1, 6), x is -2 - 1 + 1 = -2 and y is 1 - 6 =
            // -5, five pixels below the top of the line.
            entry.glyph.offset =
                Vec2(static_cast<float>(std::min(0, minX)) - outline + crop.origin.x,
                     outline - crop.origin.y);
        }
    }
    // The entry's image moves into the map; its glyph points at it there.
    Entry& stored = glyphs_.emplace(code, std::move(entry)).first->second;
    // Set only now because the address in the local entry would not outlive this call;
    // unordered_map does not move its elements when it grows.
    if (stored.glyph.ink)
        stored.glyph.image = &stored.image;
    return &stored.glyph;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) {
    // The left character fills the upper 32 bits, so "AV" (0x41, 0x56) and "VA" get different
    // keys.
    const uint64_t pair = static_cast<uint64_t>(left) << 32 | right;
    if (auto found = kerning_.find(pair); found != kerning_.end())
        return found->second;
    const auto value = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_->font, left, right));
    kerning_.emplace(pair, value);
    return value;
}

std::unique_ptr<CharMapFont> CharMapFont::create(const std::string& file, int cellWidth,
                                                 int cellHeight, int firstChar) {
    if (cellWidth <= 0 || cellHeight <= 0) {
        ENG_LOG_WARN("text: character map %s needs a positive cell size (%d x %d)", file.c_str(),
                     cellWidth, cellHeight);
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return nullptr;
    std::unique_ptr<CharMapFont> font(new CharMapFont());
    font->texture_ = texture;
    font->cellWidth_ = cellWidth;
    font->cellHeight_ = cellHeight;
    font->firstChar_ = firstChar;
    // Whole cells only: a picture 100 pixels wide with 16-pixel cells has 6 columns, and the last
    // 4 pixels are unused.
    const int columns = texture->getPixelsWide() / cellWidth;
    const int rows = texture->getPixelsHigh() / cellHeight;
    font->cellCount_ = columns * rows;
    return font;
}

const Glyph* CharMapFont::glyph(char32_t code) {
    if (auto found = glyphs_.find(code); found != glyphs_.end())
        return &found->second;
    const long cell = static_cast<long>(code) - firstChar_;
    Glyph glyph;
    glyph.advance = static_cast<float>(cellWidth_);
    // Passing this check means there is at least one column, so the divisions below cannot be by
    // zero.
    if (cell >= 0 && cell < cellCount_) {
        const int columns = texture_->getPixelsWide() / cellWidth_;
        glyph.ink = true;
        glyph.image = &texture_->getImage();
        // With 10 columns of 16 x 20 cells, cell 23 is column 3 of row 2 and starts at (48, 40).
        glyph.rect = Rect(static_cast<float>(cell % columns * cellWidth_),
                          static_cast<float>(cell / columns * cellHeight_),
                          static_cast<float>(cellWidth_), static_cast<float>(cellHeight_));
    }
    // A character outside the map keeps its cell empty, so every character takes one cell.
    return &glyphs_.emplace(code, glyph).first->second;
}

}  // namespace eng
