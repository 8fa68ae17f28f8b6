#include "SoftwareCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace eng {

namespace {

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pictures are read as little-endian words");

// The arithmetic below is written once for one pixel in a uint32_t and for four in a vector of
// them. Pixels are SWAR words: two channels 16 bits apart (red and blue, or green and alpha) are
// scaled by one multiply of 16-bit lanes, as no product exceeds 255 * 255.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

constexpr uint32_t kRedBlue = 0x00ff00ff;
constexpr uint32_t kGreen = 0x0000ff00;

// Each 16-bit lane of `v` times the same lane of `factors`.
uint32_t mulLanes(uint32_t v, uint32_t factors) {
    return ((v & 0xffff) * (factors & 0xffff)) | ((v >> 16) * (factors >> 16)) << 16;
}
Pixels4 mulLanes(Pixels4 v, Pixels4 factors) {
    return reinterpret_cast<Pixels4>(reinterpret_cast<Lanes8>(v) *
                                     reinterpret_cast<Lanes8>(factors));
}

// All ones where `v` equals `value`, else zero.
uint32_t maskWhere(uint32_t v, uint32_t value) {
    return v == value ? ~0u : 0u;
}
Pixels4 maskWhere(Pixels4 v, uint32_t value) {
    return reinterpret_cast<Pixels4>(v == value);
}

// A pixel's factor in both of its lanes.
template <class P>
P inBothLanes(P factor) {
    return factor | factor << 16;
}

// v / 255 rounded down in each 16-bit lane (lanes up to 255 * 255).
template <class P>
P div255Lanes(P v) {
    return ((v + 0x00010001 + ((v >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// Each channel times f / 256, rounded down: SDL's alpha blitter.
template <class P>
P scaleDown(P rgb, P f) {
    const P lanes = inBothLanes(f);
    return ((mulLanes(rgb & kRedBlue, lanes) >> 8) & kRedBlue) |
           (mulLanes((rgb >> 8) & 0xff, lanes) & kGreen);
}

// Each channel times f / 255, rounded down: SDL's modulating blitter.
template <class P>
P scaleExact(P rgb, P f) {
    const P lanes = inBothLanes(f);
    return div255Lanes(mulLanes(rgb & kRedBlue, lanes)) |
           div255Lanes(mulLanes((rgb >> 8) & 0xff, lanes)) << 8;
}

// A picture's RGBA bytes, read as a little-endian word, to the frame's XRGB.
template <class P>
P toXrgb(P abgr) {
    return (abgr & 0xff) << 16 | (abgr & kGreen) | ((abgr >> 16) & 0xff);
}

uint32_t load(const uint8_t* p, uint32_t) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Pixels4 load(const uint8_t* p, Pixels4) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t* surfaceRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch);
}

// d = blend(d) over `area`, four pixels at a time then one by one.
template <class Blend>
void blendArea(SDL_Surface* surface, const SDL_Rect& area, Blend blend) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* d = reinterpret_cast<uint8_t*>(surfaceRow(surface, y) + area.x);
        int x = 0;
        for (; x + 4 <= area.w; x += 4, d += 16) {
            const Pixels4 out = blend(load(d, Pixels4{}));
            std::memcpy(d, &out, sizeof out);
        }
        for (; x < area.w; ++x, d += 4) {
            const uint32_t out = blend(load(d, uint32_t{}));
            std::memcpy(d, &out, sizeof out);
        }
    }
}

// Which picture pixel lands on each destination pixel: SDL steps through the source in 16.16
// fixed point starting half a step in, then mirrors.
struct Sampling {
    const uint8_t* pixels;  // RGBA bytes of the source rectangle's top-left pixel
    ptrdiff_t stride;       // bytes from one picture row to the next
    SDL_Rect from;          // the source rectangle (its size only)
    uint32_t stepX;
    uint32_t stepY;
    bool flipX;
    bool flipY;

    static int at(int k, uint32_t step, int size, bool flip) {
        const auto i = static_cast<int>((step / 2 + static_cast<uint32_t>(k) * step) >> 16);
        return flip ? size - 1 - i : i;
    }
    const uint8_t* row(int k) const { return pixels + at(k, stepY, from.h, flipY) * stride; }
    int column(int k) const { return at(k, stepX, from.w, flipX); }
    // Consecutive destination pixels read consecutive source pixels.
    bool straight() const { return stepX == 1u << 16 && !flipX; }
};

// d = blend(source pixel, d) over `area`, a part of `dest`; four pixels at a time.
template <class Blend>
void copyArea(SDL_Surface* surface, const SDL_Rect& area, const SDL_Rect& dest,
              const Sampling& sampling, Blend blend) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* source = sampling.row(y - dest.y);
        uint8_t* d = reinterpret_cast<uint8_t*>(surfaceRow(surface, y) + area.x);
        int k = area.x - dest.x;  // the column within the destination
        const int end = k + area.w;
        const auto pixel = [&](int column) { return load(source + 4 * column, uint32_t{}); };
        if (sampling.straight()) {
            for (; k + 4 <= end; k += 4, d += 16) {
                const Pixels4 out = blend(load(source + 4 * k, Pixels4{}), load(d, Pixels4{}));
                std::memcpy(d, &out, sizeof out);
            }
        } else {
            for (; k + 4 <= end; k += 4, d += 16) {
                const Pixels4 s{pixel(sampling.column(k)), pixel(sampling.column(k + 1)),
                                pixel(sampling.column(k + 2)), pixel(sampling.column(k + 3))};
                const Pixels4 out = blend(s, load(d, Pixels4{}));
                std::memcpy(d, &out, sizeof out);
            }
        }
        for (; k < end; ++k, d += 4) {
            const uint32_t out = blend(pixel(sampling.column(k)), load(d, uint32_t{}));
            std::memcpy(d, &out, sizeof out);
        }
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
    const uint32_t rgb = uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
    if (color.a == 255) {
        blendArea(surface_, inside, [rgb](auto d) { return decltype(d){} + rgb; });
        return;
    }
    const uint32_t over = scaleDown(rgb, uint32_t{color.a});
    const uint32_t keep = 255u - color.a;
    blendArea(surface_, inside, [over, keep](auto d) {
        using P = decltype(d);
        return over + scaleDown(d, P{} + keep);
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
    const ptrdiff_t stride = ptrdiff_t{texture.getPixelsWide()} * 4;
    const Sampling sampling{texture.getImage().getData() + from.y * stride + from.x * 4,
                            stride,
                            from,
                            (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(to.w),
                            (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(to.h),
                            flipX,
                            flipY};
    const auto run = [&](auto blendPixel) { copyArea(surface_, inside, to, sampling, blendPixel); };

    // SDL modulates when any channel of the colour, or the alpha, is below 255, and rounds
    // differently when it does. Its scaling blitter rounds as the modulating one, except that a
    // destination leaving the surface is scaled into a scratch picture first, then copied.
    const bool modulated =
        (modulation.r & modulation.g & modulation.b) != 255 || modulation.a != 255;
    const bool exact = modulated || (scaled && !offSurface);
    if (!exact && !blend) {
        run([](auto s, auto) { return toXrgb(s); });
    } else if (!exact) {
        run([](auto s, auto d) {
            const auto a = s >> 24;
            const auto rgb = toXrgb(s);
            const auto opaque = maskWhere(a, 255);
            const auto clear = maskWhere(a, 0);
            const auto blended = scaleDown(rgb, a) + scaleDown(d, 255 - a);
            return (d & clear) | (rgb & opaque) | (blended & ~(clear | opaque));
        });
    } else {
        // Red and blue, then green and alpha, times the modulation in one multiply each.
        const uint32_t redBlueBy = uint32_t{modulation.r} | uint32_t{modulation.b} << 16;
        const uint32_t greenAlphaBy = uint32_t{modulation.g} | uint32_t{modulation.a} << 16;
        const auto modulate = [redBlueBy, greenAlphaBy](auto s) {
            using P = decltype(s);
            return std::make_pair(div255Lanes(mulLanes(s & kRedBlue, P{} + redBlueBy)),
                                  div255Lanes(mulLanes((s >> 8) & kRedBlue, P{} + greenAlphaBy)));
        };
        // Red and blue swap lanes on the way to XRGB.
        const auto toFrame = [](auto redBlue, auto green) {
            return ((redBlue << 16 | redBlue >> 16) & kRedBlue) | green << 8;
        };
        if (!blend) {
            run([&](auto s, auto) {
                const auto [redBlue, greenAlpha] = modulate(s);
                return toFrame(redBlue, greenAlpha & 0xff);
            });
        } else {
            // Transparent and opaque pixels need no case of their own: x * 255 / 255 is x.
            run([&](auto s, auto d) {
                const auto [redBlue, greenAlpha] = modulate(s);
                const auto a = greenAlpha >> 16;
                const auto lanes = inBothLanes(a);
                const auto over = toFrame(div255Lanes(mulLanes(redBlue, lanes)),
                                          div255Lanes(mulLanes(greenAlpha & 0xff, lanes)));
                return over + scaleExact(d, 255 - a);
            });
        }
    }
    return true;
}

}  // namespace eng
