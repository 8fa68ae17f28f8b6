#include "SoftwareCanvas.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pictures are read as little-endian words");

// Pixels go eight at a time through vectors: the frame's XRGB words and pictures' ARGB words
// (Texture2D::getArgbPixels). The channels of eight pixels are scaled as 16-bit lanes, two per
// pixel and vector: blue and red, then green and alpha (the frame's unused top byte); no product
// exceeds 255 * 255. The build targets every x86-64, so the loops are compiled twice, for AVX2
// and for the baseline (SSE2, two halves a vector; NEON does the same elsewhere), and the
// machine picks at load time. The helpers and the loops' lambdas are always inlined, also
// unoptimised: no call passes a vector (a lambda is not copied per target, and a call into it
// from the AVX2 copy would pass its vectors in other places than it takes them), and each copy
// of a loop gets its own instructions.
using Pixels = uint32_t __attribute__((vector_size(32)));
using Lanes = uint16_t __attribute__((vector_size(32)));
constexpr int kWidth = 8;

// Clang refuses the baseline copy of such loops (its vectors would cross calls there): it
// builds the baseline alone. So does ThreadSanitizer's build: the copy is picked by a resolver
// that runs before the sanitizer's runtime has started, and crashes there.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ENG_WIDEST __attribute__((target_clones("avx2", "default")))
#else
#define ENG_WIDEST
#endif
#define ENG_INLINED __attribute__((always_inline))
#define ENG_VECTOR inline ENG_INLINED

struct Channels {
    Lanes blueRed;
    Lanes greenAlpha;
};

ENG_VECTOR Channels split(Pixels p) {
    const auto lanes = reinterpret_cast<Lanes>(p);
    return Channels{lanes & 0xff, lanes >> 8};
}

ENG_VECTOR Pixels join(Lanes blueRed, Lanes greenAlpha) {
    return reinterpret_cast<Pixels>(blueRed | greenAlpha << 8);
}

// Each pixel's factor (0..255) in both of its lanes.
ENG_VECTOR Lanes perPixel(Pixels factor) {
    return reinterpret_cast<Lanes>(factor | factor << 16);
}

// v / 255 rounded down, as SDL's modulating blitter divides.
ENG_VECTOR Lanes div255(Lanes v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// All ones in the pixels where `where` holds.
template <class Mask>
ENG_VECTOR Pixels maskOf(Mask where) {
    return reinterpret_cast<Pixels>(where);
}

// SDL's alpha blitter (pictures copied without modulation): each side times its share / 256,
// rounded down; transparent pixels keep the frame and opaque ones replace it.
ENG_VECTOR Pixels alphaBlend(Pixels argb, Pixels frame) {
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
ENG_VECTOR Channels modulate(Pixels argb, const Channels& by) {
    const Channels s = split(argb);
    return Channels{div255(s.blueRed * by.blueRed), div255(s.greenAlpha * by.greenAlpha)};
}

ENG_VECTOR Pixels modulatedBlend(Pixels argb, Pixels frame, const Channels& by) {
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

// The first `count` (1..8) pixels at `p`.
ENG_VECTOR Pixels loadPixels(const void* p, int count = kWidth) {
    Pixels v{};
    std::memcpy(&v, p, static_cast<size_t>(count) * 4);
    return v;
}

ENG_VECTOR void storePixels(void* p, Pixels v, int count = kWidth) {
    std::memcpy(p, &v, static_cast<size_t>(count) * 4);
}

// frame = blend(frame) over `area`.
template <class Blend>
ENG_VECTOR void blendArea(SDL_Surface* surface, const SDL_Rect& area, Blend blend) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* d = surfaceRow(surface, y) + area.x;
        int x = 0;
        for (; x + kWidth <= area.w; x += kWidth)
            storePixels(d + x, blend(loadPixels(d + x)));
        if (x < area.w)
            storePixels(d + x, blend(loadPixels(d + x, area.w - x)), area.w - x);
    }
}

ENG_WIDEST void fillOpaque(SDL_Surface* surface, const SDL_Rect& area, uint32_t pixel) {
    const Pixels pixels = Pixels{} + pixel;
    blendArea(surface, area, [pixels](Pixels) ENG_INLINED { return pixels; });
}

// As SDL's blended rectangle fill: the colour times its alpha / 255, plus the frame times the
// rest / 255, each rounded down.
ENG_WIDEST void fillBlended(SDL_Surface* surface, const SDL_Rect& area, uint32_t rgb,
                            uint8_t alpha) {
    const Lanes take = perPixel(Pixels{} + alpha);
    const Lanes keep = perPixel(Pixels{} + (255u - alpha));
    const Channels c = split(Pixels{} + rgb);
    const Pixels over = join(div255(c.blueRed * take), div255(c.greenAlpha * take));
    blendArea(surface, area, [over, keep](Pixels frame) ENG_INLINED {
        const Channels d = split(frame);
        return over + join(div255(d.blueRed * keep), div255(d.greenAlpha * keep));
    });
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
ENG_VECTOR bool allClear(Pixels argb) {
    const Pixels alpha = argb & 0xff000000;
    uint64_t quarters[4];
    std::memcpy(quarters, &alpha, sizeof quarters);
    return (quarters[0] | quarters[1] | quarters[2] | quarters[3]) == 0;
}

// d[i] = blend(s[i], d[i]) for `count` pixels; with `blends`, runs of transparent source pixels
// are skipped.
template <class Blend>
ENG_VECTOR void blendRun(uint32_t* d, const uint32_t* s, int count, bool blends, Blend blend) {
    int x = 0;
    for (; x + kWidth <= count; x += kWidth) {
        const Pixels p = loadPixels(s + x);
        if (!blends || !allClear(p))
            storePixels(d + x, blend(p, loadPixels(d + x)));
    }
    if (x < count) {
        const int n = count - x;
        storePixels(d + x, blend(loadPixels(s + x, n), loadPixels(d + x, n)), n);
    }
}

// frame = blend(source pixel, frame) over `area`, a part of `dest`. Rows that are not read
// straight are sampled a stretch at a time into a buffer first: vectors put together lane by
// lane would wait on their own stores.
template <class Blend>
ENG_VECTOR void copyArea(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& dest,
                         const Sampling& sampling, bool blends, Blend blend) {
    constexpr int kStretch = 16 * kWidth;
    const bool straight = sampling.straight();
    const int first = area.x - dest.x;
    uint32_t line[kStretch];
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* source = sampling.row(y - dest.y);
        uint32_t* d = surfaceRow(surface, y) + area.x;
        if (straight) {
            blendRun(d, source + first, area.w, blends, blend);
            continue;
        }
        for (int x = 0; x < area.w; x += kStretch) {
            const int n = std::min(kStretch, area.w - x);
            for (int i = 0; i < n; ++i)
                line[i] = source[sampling.column(first + x + i)];
            blendRun(d + x, line, n, blends, blend);
        }
    }
}

// How a picture's pixel meets the frame's: as SDL's blitters do, case by case (see copy()).
enum class Meeting { Replace, AlphaBlend, ModulatedReplace, ModulatedBlend };

ENG_WIDEST void copyPixels(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& dest,
                           const Sampling& sampling, Meeting meeting, uint32_t modulation) {
    const Channels by = split(Pixels{} + modulation);
    switch (meeting) {
        case Meeting::Replace:
            copyArea(surface, area, dest, sampling, false,
                     [](Pixels argb, Pixels) ENG_INLINED { return argb; });
            break;
        case Meeting::AlphaBlend:
            copyArea(surface, area, dest, sampling, true,
                     [](Pixels argb, Pixels frame) ENG_INLINED { return alphaBlend(argb, frame); });
            break;
        case Meeting::ModulatedReplace:
            copyArea(surface, area, dest, sampling, false, [&by](Pixels argb, Pixels) ENG_INLINED {
                const Channels s = modulate(argb, by);
                return join(s.blueRed, s.greenAlpha);
            });
            break;
        case Meeting::ModulatedBlend:
            copyArea(surface, area, dest, sampling, true,
                     [&by](Pixels argb, Pixels frame)
                         ENG_INLINED { return modulatedBlend(argb, frame, by); });
            break;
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

SoftwareCanvas::SoftwareCanvas(SDL_Surface* surface, const SDL_Rect* clip,
                               std::optional<uint32_t>* background)
    : surface_(surface), background_(background) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!clip)
        clip_ = whole;
    else if (!SDL_IntersectRect(clip, &whole, &clip_))
        clip_ = SDL_Rect{0, 0, 0, 0};
}

void SoftwareCanvas::settle() {
    if (!background_ || !*background_)
        return;
    const uint32_t pixel = **background_;
    background_->reset();
    fillOpaque(surface_, SDL_Rect{0, 0, surface_->w, surface_->h}, pixel);
}

bool SoftwareCanvas::coversAll(const SDL_Rect& area) const {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    return contains(area, whole) && contains(clip_, whole);
}

void SoftwareCanvas::fill(const SDL_Rect& area, const Color4B& color) {
    SDL_Rect inside;
    if (color.a == 0 || !SDL_IntersectRect(&area, &clip_, &inside))
        return;
    const uint32_t rgb = uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
    if (color.a == 255 && background_ && coversAll(area)) {
        *background_ = rgb;  // hides whatever the frame was to have under it
        return;
    }
    settle();
    if (color.a == 255)
        fillOpaque(surface_, inside, rgb);
    else
        fillBlended(surface_, inside, rgb, color.a);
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
    // A picture that replaces every pixel of the frame hides what the frame was to have under it.
    if (blend || !coversAll(to))
        settle();
    else if (background_)
        background_->reset();
    const ptrdiff_t stride = texture.getPixelsWide();
    const Sampling sampling{texture.getArgbPixels() + from.y * stride + from.x,
                            stride,
                            from,
                            (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(to.w),
                            (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(to.h),
                            flipX,
                            flipY};

    // SDL modulates when any channel of the colour, or the alpha, is below 255, and rounds
    // differently when it does. Its scaling blitter rounds as the modulating one, except that a
    // destination leaving the surface is scaled into a scratch picture first, then copied.
    const bool modulated =
        (modulation.r & modulation.g & modulation.b) != 255 || modulation.a != 255;
    const bool exact = modulated || (scaled && !offSurface);
    if (!exact && !blend && sampling.straight()) {
        copyRows(surface_, inside, to, sampling);
        return true;
    }
    const Meeting meeting = exact ? (blend ? Meeting::ModulatedBlend : Meeting::ModulatedReplace)
                                  : (blend ? Meeting::AlphaBlend : Meeting::Replace);
    copyPixels(surface_, inside, to, sampling, meeting,
               uint32_t{modulation.a} << 24 | uint32_t{modulation.r} << 16 |
                   uint32_t{modulation.g} << 8 | modulation.b);
    return true;
}

}  // namespace eng
