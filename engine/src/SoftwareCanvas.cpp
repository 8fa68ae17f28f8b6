#include "SoftwareCanvas.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pictures are read as little-endian words");

// Pixels go four at a time through vectors (the compiler's SSE2 or NEON): the frame's XRGB words
// and pictures' ARGB words (Texture2D::getArgbPixels). The channels of four pixels are scaled as
// 16-bit lanes, two per pixel and vector: blue and red, then green and alpha (the frame's unused
// top byte); no product exceeds 255 * 255. The helpers are inline because GCC otherwise leaves some
// as calls, passing the vectors through memory.
using Pixels = uint32_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(16)));

struct Channels {
    Lanes blueRed;
    Lanes greenAlpha;
};

inline Channels split(Pixels p) {
    const auto lanes = reinterpret_cast<Lanes>(p);
    return Channels{lanes & 0xff, lanes >> 8};
}

inline Pixels join(Lanes blueRed, Lanes greenAlpha) {
    return reinterpret_cast<Pixels>(blueRed | greenAlpha << 8);
}

// Each pixel's factor (0..255) in both of its lanes.
inline Lanes perPixel(Pixels factor) {
    return reinterpret_cast<Lanes>(factor | factor << 16);
}

// v / 255 rounded down, as SDL's modulating blitter divides.
inline Lanes div255(Lanes v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// All ones in the pixels where `where` holds.
template <class Mask>
inline Pixels maskOf(Mask where) {
    return reinterpret_cast<Pixels>(where);
}

// SDL's alpha blitter (pictures copied without modulation): each side times its share / 256,
// rounded down; transparent pixels keep the frame and opaque ones replace it.
inline Pixels alphaBlend(Pixels argb, Pixels frame) {
    const Pixels a = argb >> 24;
    const Lanes take = perPixel(a);
    const Lanes keep = perPixel(255 - a);
    const Channels s = split(argb);
    const Channels d = split(frame);
    const Pixels blended = join((s.blueRed * take >> 8) + (d.blueRed * keep >> 8),
                                (s.greenAlpha * take >> 8) + (d.greenAlpha * keep >> 8));
    const Pixels clear = maskOf(a == 0);
    const Pixels opaque = maskOf(a == 255);
    return (frame & clear) | (argb & opaque) | (blended & ~(clear | opaque));
}

// SDL's modulating blitter: the colour and alpha times the modulation / 255, the colour times
// the alpha / 255, then the frame times the rest / 255, each rounded down. Transparent and opaque
// pixels need no case of their own: x * 255 / 255 is x.
inline Channels modulate(Pixels argb, const Channels& by) {
    const Channels s = split(argb);
    return Channels{div255(s.blueRed * by.blueRed), div255(s.greenAlpha * by.greenAlpha)};
}

inline Pixels modulatedBlend(Pixels argb, Pixels frame, const Channels& by) {
    const Channels s = modulate(argb, by);
    const Pixels a = reinterpret_cast<Pixels>(s.greenAlpha) >> 16;
    const Lanes take = perPixel(a);
    const Lanes keep = perPixel(255 - a);
    const Channels d = split(frame);
    return join(div255(s.blueRed * take) + div255(d.blueRed * keep),
                div255(s.greenAlpha * take) + div255(d.greenAlpha * keep));
}

uint32_t* surfaceRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch);
}

// The first `count` (1..4) pixels at `p`.
inline Pixels loadPixels(const void* p, int count = 4) {
    Pixels v{};
    std::memcpy(&v, p, static_cast<size_t>(count) * 4);
    return v;
}

inline void storePixels(void* p, Pixels v, int count = 4) {
    std::memcpy(p, &v, static_cast<size_t>(count) * 4);
}

// frame = blend(frame) over `area`.
template <class Blend>
void blendArea(SDL_Surface* surface, const SDL_Rect& area, Blend blend) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* d = surfaceRow(surface, y) + area.x;
        int x = 0;
        for (; x + 4 <= area.w; x += 4)
            storePixels(d + x, blend(loadPixels(d + x)));
        if (x < area.w)
            storePixels(d + x, blend(loadPixels(d + x, area.w - x)), area.w - x);
    }
}

// Which picture pixel lands on each destination pixel: SDL steps through the source in 16.16
// fixed point starting half a step in, then mirrors.
struct Sampling {
    const uint32_t* pixels;  // ARGB words from the source rectangle's top-left pixel
    ptrdiff_t stride;        // words from one picture row to the next
    SDL_Rect from;           // the source rectangle (its size only)
    uint32_t stepX;
    uint32_t stepY;
    bool flipX;
    bool flipY;

    static int at(int k, uint32_t step, int size, bool flip) {
        const auto i = static_cast<int>((step / 2 + static_cast<uint32_t>(k) * step) >> 16);
        return flip ? size - 1 - i : i;
    }
    const uint32_t* row(int k) const { return pixels + at(k, stepY, from.h, flipY) * stride; }
    int column(int k) const { return at(k, stepX, from.w, flipX); }
    // Consecutive destination pixels read consecutive source pixels.
    bool straight() const { return stepX == 1u << 16 && !flipX; }
};

// No pixel with any alpha: a blend leaves the frame as it is under them.
inline bool allClear(Pixels argb) {
    const Pixels alpha = argb & 0xff000000;
    uint64_t halves[2];
    std::memcpy(halves, &alpha, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

// frame = blend(source pixel, frame) over `area`, a part of `dest`; with `blends`, runs of four
// transparent source pixels are skipped.
template <class Blend>
void copyArea(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& dest,
              const Sampling& sampling, bool blends, Blend blend) {
    const bool straight = sampling.straight();
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* source = sampling.row(y - dest.y);
        const auto pixel = [&](int x) { return source[sampling.column(area.x - dest.x + x)]; };
        uint32_t* d = surfaceRow(surface, y) + area.x;
        int x = 0;
        if (straight) {
            const uint32_t* s = source + (area.x - dest.x);
            for (; x + 4 <= area.w; x += 4) {
                const Pixels p = loadPixels(s + x);
                if (!blends || !allClear(p))
                    storePixels(d + x, blend(p, loadPixels(d + x)));
            }
        } else {
            for (; x + 4 <= area.w; x += 4) {
                const Pixels s{pixel(x), pixel(x + 1), pixel(x + 2), pixel(x + 3)};
                if (!blends || !allClear(s))
                    storePixels(d + x, blend(s, loadPixels(d + x)));
            }
        }
        if (x < area.w) {
            Pixels s{};
            for (int i = 0; x + i < area.w; ++i)
                s[i] = pixel(x + i);
            const int count = area.w - x;
            storePixels(d + x, blend(s, loadPixels(d + x, count)), count);
        }
    }
}

// The picture's rows copied as they are over `area`, a part of `dest` (no scaling, no mirroring).
void copyRows(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& dest,
              const Sampling& sampling) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::memcpy(surfaceRow(surface, y) + area.x, sampling.row(y - dest.y) + (area.x - dest.x),
                    static_cast<size_t>(area.w) * 4);
    }
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(SDL_Surface* surface, const SDL_Rect* clip) : surface_(surface) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!clip)
        clip_ = whole;
    else if (!SDL_IntersectRect(clip, &whole, &clip_))
        clip_ = SDL_Rect{0, 0, 0, 0};
}

void SoftwareCanvas::clear(uint32_t pixel) {
    for (int y = 0; y < surface_->h; ++y) {
        if (pixel == 0)
            std::memset(surfaceRow(surface_, y), 0, static_cast<size_t>(surface_->w) * 4);
        else
            std::fill_n(surfaceRow(surface_, y), surface_->w, pixel);
    }
}

void SoftwareCanvas::fill(const SDL_Rect& area, const Color4B& color) {
    SDL_Rect inside;
    if (color.a == 0 || !SDL_IntersectRect(&area, &clip_, &inside))
        return;
    const Pixels rgb = Pixels{} + (uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b);
    if (color.a == 255) {
        blendArea(surface_, inside, [rgb](Pixels) { return rgb; });
        return;
    }
    // As SDL's blended rectangle fill: the colour times its alpha / 255, plus the frame times
    // the rest / 255, each rounded down.
    const Lanes take = perPixel(Pixels{} + color.a);
    const Lanes keep = perPixel(Pixels{} + (255u - color.a));
    const Channels c = split(rgb);
    const Pixels over = join(div255(c.blueRed * take), div255(c.greenAlpha * take));
    blendArea(surface_, inside, [over, keep](Pixels frame) {
        const Channels d = split(frame);
        return over + join(div255(d.blueRed * keep), div255(d.greenAlpha * keep));
    });
}

bool SoftwareCanvas::copy(const Texture2D& texture, const SDL_Rect& from, const SDL_Rect& to,
                          bool flipX, bool flipY, const Color4B& modulation, bool blend) {
    if (to.w <= 0 || to.h <= 0)
        return true;
    // A scaled copy that is mirrored, or cut by the clip while inside the surface, goes through
    // SDL ways of its own.
    const bool scaled = to.w != from.w || to.h != from.h;
    const bool offSurface = !contains(SDL_Rect{0, 0, surface_->w, surface_->h}, to);
    if (scaled && (flipX || flipY || (!offSurface && !contains(clip_, to))))
        return false;
    SDL_Rect inside;
    if (!SDL_IntersectRect(&to, &clip_, &inside))
        return true;
    const ptrdiff_t stride = texture.getPixelsWide();
    const Sampling sampling{texture.getArgbPixels() + from.y * stride + from.x,
                            stride,
                            from,
                            (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(to.w),
                            (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(to.h),
                            flipX,
                            flipY};
    const auto run = [&](auto blendPixels) {
        copyArea(surface_, inside, to, sampling, blend, blendPixels);
    };

    // SDL modulates when any channel of the colour, or the alpha, is below 255, and rounds
    // differently when it does. Its scaling blitter rounds as the modulating one, except that a
    // destination leaving the surface is scaled into a scratch picture first, then copied.
    const bool modulated =
        (modulation.r & modulation.g & modulation.b) != 255 || modulation.a != 255;
    const bool exact = modulated || (scaled && !offSurface);
    if (!exact && !blend && sampling.straight()) {
        copyRows(surface_, inside, to, sampling);
    } else if (!exact && !blend) {
        run([](Pixels argb, Pixels) { return argb; });
    } else if (!exact) {
        run([](Pixels argb, Pixels frame) { return alphaBlend(argb, frame); });
    } else {
        const Channels by =
            split(Pixels{} + (uint32_t{modulation.a} << 24 | uint32_t{modulation.r} << 16 |
                              uint32_t{modulation.g} << 8 | modulation.b));
        if (!blend) {
            run([&by](Pixels argb, Pixels) {
                const Channels s = modulate(argb, by);
                return join(s.blueRed, s.greenAlpha);
            });
        } else {
            run([&by](Pixels argb, Pixels frame) { return modulatedBlend(argb, frame, by); });
        }
    }
    return true;
}

}  // namespace eng
