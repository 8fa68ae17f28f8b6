#include "SoftwareCanvas.h"

#include <algorithm>

namespace eng {

namespace {

// Channels of an XRGB8888 pixel: red and blue share one word, 16 bits apart, so one multiply
// scales both without carrying into each other.
constexpr uint32_t kRedBlue = 0x00ff00ff;
constexpr uint32_t kGreen = 0x0000ff00;

uint32_t pack(const uint8_t* rgba) {
    return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

// Each channel times f / 256, rounded down: SDL's alpha blitter.
uint32_t scaleDown(uint32_t rgb, uint32_t f) {
    return (((rgb & kRedBlue) * f >> 8) & kRedBlue) | (((rgb & kGreen) * f >> 8) & kGreen);
}

// v / 255 rounded down for each 16-bit lane of v (lanes up to 255 * 255): SDL's modulating
// blitter divides exactly.
uint32_t div255Lanes(uint32_t v) {
    return ((v + 0x00010001 + ((v >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// Each channel times f / 255, rounded down.
uint32_t scaleExact(uint32_t rgb, uint32_t f) {
    return div255Lanes((rgb & kRedBlue) * f) | div255Lanes((rgb >> 8 & 0xff) * f) << 8;
}

// The picture's colour times the modulation colour, channel by channel.
uint32_t modulate(const uint8_t* rgba, const Color4B& m) {
    const uint32_t redBlue = uint32_t{rgba[0]} * m.r << 16 | uint32_t{rgba[2]} * m.b;
    return div255Lanes(redBlue) | div255Lanes(uint32_t{rgba[1]} * m.g) << 8;
}

uint8_t div255(uint32_t v) {
    return static_cast<uint8_t>(v / 255);
}

uint32_t* surfaceRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch);
}

// Runs `blend(source, destination)` over `area`; the source walks backwards along a row or up
// the picture when mirrored.
template <class Blend>
void copyRows(SDL_Surface* surface, const SDL_Rect& area, const uint8_t* firstSource,
              ptrdiff_t sourceRowStep, int sourcePixelStep, Blend blend) {
    const uint8_t* sourceRow = firstSource;
    for (int y = area.y; y < area.y + area.h; ++y, sourceRow += sourceRowStep) {
        uint32_t* d = surfaceRow(surface, y) + area.x;
        const uint8_t* s = sourceRow;
        for (int x = 0; x < area.w; ++x, s += sourcePixelStep)
            d[x] = blend(s, d[x]);
    }
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(SDL_Surface* surface, const SDL_Rect* clip) : surface_(surface) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!clip)
        clip_ = whole;
    else if (!SDL_IntersectRect(clip, &whole, &clip_))
        clip_ = SDL_Rect{0, 0, 0, 0};
}

uint32_t* SoftwareCanvas::row(int y) const {
    return surfaceRow(surface_, y);
}

void SoftwareCanvas::clear(uint32_t pixel) {
    for (int y = 0; y < surface_->h; ++y)
        std::fill_n(row(y), surface_->w, pixel);
}

void SoftwareCanvas::fill(const SDL_Rect& area, const Color4B& color) {
    SDL_Rect inside;
    if (color.a == 0 || !SDL_IntersectRect(&area, &clip_, &inside))
        return;
    const uint32_t rgb = uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
    if (color.a == 255) {
        for (int y = inside.y; y < inside.y + inside.h; ++y)
            std::fill_n(row(y) + inside.x, inside.w, rgb);
        return;
    }
    const uint32_t over = scaleDown(rgb, color.a);
    const uint32_t keep = 255u - color.a;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        uint32_t* d = row(y) + inside.x;
        for (int x = 0; x < inside.w; ++x)
            d[x] = over + scaleDown(d[x], keep);
    }
}

void SoftwareCanvas::copy(const Image& picture, const SDL_Rect& from, const SDL_Point& to,
                          bool flipX, bool flipY, const Color4B& modulation, bool blend) {
    const SDL_Rect dest{to.x, to.y, from.w, from.h};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&dest, &clip_, &inside))
        return;
    // The source pixel under the first pixel drawn, and the steps from it along a row and down.
    const int stride = picture.getWidth() * 4;
    int sx = inside.x - dest.x;
    int sy = inside.y - dest.y;
    if (flipX)
        sx = from.w - 1 - sx;
    if (flipY)
        sy = from.h - 1 - sy;
    const uint8_t* first =
        picture.getData() + static_cast<ptrdiff_t>(from.y + sy) * stride + (from.x + sx) * 4;
    const ptrdiff_t rowStep = flipY ? -stride : stride;
    const int pixelStep = flipX ? -4 : 4;
    const auto run = [&](auto blendPixel) {
        copyRows(surface_, inside, first, rowStep, pixelStep, blendPixel);
    };

    // SDL modulates when any channel of the colour, or the alpha, is below 255.
    const bool modulated =
        (modulation.r & modulation.g & modulation.b) != 255 || modulation.a != 255;
    if (!modulated && !blend) {
        run([](const uint8_t* s, uint32_t) { return pack(s); });
    } else if (!modulated) {
        run([](const uint8_t* s, uint32_t d) {
            const uint32_t a = s[3];
            if (a == 0)
                return d;
            if (a == 255)
                return pack(s);
            return scaleDown(pack(s), a) + scaleDown(d, 255 - a);
        });
    } else if (!blend) {
        run([&modulation](const uint8_t* s, uint32_t) { return modulate(s, modulation); });
    } else {
        run([&modulation](const uint8_t* s, uint32_t d) {
            const uint32_t a = div255(uint32_t{s[3]} * modulation.a);
            if (a == 0)
                return d;
            const uint32_t rgb = modulate(s, modulation);
            if (a == 255)
                return rgb;
            return scaleExact(rgb, a) + scaleExact(d, 255 - a);
        });
    }
}

}  // namespace eng
