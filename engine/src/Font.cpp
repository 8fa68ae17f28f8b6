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

struct TrueTypeFont::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font)
            TTF_CloseFont(font);
    }
};

namespace {

bool ensureTtf() {
    static const bool ready = [] {
        if (TTF_Init() == 0)
            return true;
        ENG_LOG_ERROR("text: SDL_ttf could not start: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

// The glyph surface as a white texture whose alpha is the coverage.
RefPtr<Texture2D> textureFromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return nullptr;
    Image image;
    image.initWithRawData(nullptr, rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            image.setPixel(x, y, Color4B(255, 255, 255, row[x * 4 + 3]));
        }
    }
    SDL_FreeSurface(rgba);
    RefPtr<Texture2D> texture(Texture2D::createWithImage(image));
    return texture;
}

}  // namespace

TrueTypeFont::TrueTypeFont(std::unique_ptr<Face> face, int outline)
    : face_(std::move(face)),
      outline_(outline),
      lineHeight_(static_cast<float>(TTF_FontLineSkip(face_->font))) {}

TrueTypeFont::~TrueTypeFont() = default;

TrueTypeFont* TrueTypeFont::get(const std::string& path, int pixelSize, int outline) {
    // Kept to the end of the process: glyph textures may outlive a renderer torn down at exit.
    static auto& fonts =
        *new std::map<std::tuple<std::string, int, int>, std::unique_ptr<TrueTypeFont>>();
    static auto& rejected = *new std::unordered_set<std::string>();

    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (pixelSize <= 0 || outline < 0)
        return nullptr;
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
    if (outline > 0)
        TTF_SetFontOutline(face->font, outline);
    auto font = std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(face), outline));
    return fonts.emplace(key, std::move(font)).first->second.get();
}

const Glyph* TrueTypeFont::glyph(char32_t code) {
    if (auto found = glyphs_.find(code); found != glyphs_.end())
        return &found->second.glyph;

    Entry entry;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Control characters (tabs, carriage returns) take no room and draw nothing.
    if (code >= 0x20 &&
        TTF_GlyphMetrics32(face_->font, code, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        entry.glyph.advance = static_cast<float>(advance);
        entry.glyph.ink = maxX > minX && maxY > minY;
    }
    if (entry.glyph.ink) {
        SDL_Surface* surface =
            TTF_RenderGlyph32_Blended(face_->font, code, SDL_Color{255, 255, 255, 255});
        if (surface) {
            entry.texture = textureFromSurface(surface);
            SDL_FreeSurface(surface);
        }
        if (entry.texture) {
            entry.glyph.texture = entry.texture.get();
            entry.glyph.textureRect = Rect(0, 0, static_cast<float>(entry.texture->getPixelsWide()),
                                           static_cast<float>(entry.texture->getPixelsHigh()));
            // SDL_ttf starts the picture at the left bearing when it is negative, and grows an
            // outlined picture by the outline on every side.
            entry.glyph.offsetX = static_cast<float>(std::min(0, minX) - outline_);
        } else {
            entry.glyph.ink = false;
        }
    }
    return &glyphs_.emplace(code, std::move(entry)).first->second.glyph;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_->font, left, right));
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
    if (cell >= 0 && cell < cellCount_) {
        const int columns = texture_->getPixelsWide() / cellWidth_;
        glyph.ink = true;
        glyph.texture = texture_.get();
        glyph.textureRect = Rect(static_cast<float>(cell % columns * cellWidth_),
                                 static_cast<float>(cell / columns * cellHeight_),
                                 static_cast<float>(cellWidth_), static_cast<float>(cellHeight_));
    }
    // A character outside the map keeps its cell empty, so every character takes one cell.
    return &glyphs_.emplace(code, glyph).first->second;
}

}  // namespace eng
