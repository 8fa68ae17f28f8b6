/*
 * Draws a scene in software into a private frame of 32-bit pixels whose first row is the top one.
 * renderFrame() resets the counters and the clip stack, clears the frame and hands the scene to
 * the inherited visit(). Each primitive has its corners turned into frame pixels first; an upright
 * one then goes row by row through copyUpright() or fill(), a turned or sheared one or a triangle
 * through a Mapping and drawMapped(). Every path cuts its area to the top of the clip stack, and
 * that cut alone keeps the row helpers inside the frame. Sampled and mapped rows pass through the
 * one scratch row line_, so two draws on the same object must not overlap.
 */
#include "ReferenceDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Texture2D.h"

namespace bench {

namespace {

// Eight pixels, and their channels as 16-bit lanes: blue and red, then green and alpha.
using Pixels = uint32_t __attribute__((vector_size(32)));
using Lanes = uint16_t __attribute__((vector_size(32)));

// Clang refuses the baseline copy of such loops (its vectors would cross calls there): it
// builds the baseline alone. So does ThreadSanitizer's build: the copy is picked by a resolver
// that runs before the sanitizer's runtime has started, and crashes there.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BENCH_WIDEST __attribute__((target_clones("avx2", "default")))
#else
#define BENCH_WIDEST
#endif
// Lambdas too: a lambda is not copied per target, and a call into it from the AVX2 copy would
// pass its vectors in other places than it takes them.
#define BENCH_INLINED __attribute__((always_inline))
#define BENCH_INLINE inline BENCH_INLINED

// memcpy takes pixels at any alignment and reads no further than `count`, so the end of a row is
// not overrun. With count 3 it reads 12 bytes and the other five pixels stay 0.
BENCH_INLINE Pixels load(const uint32_t* p, int count) {
    Pixels v{};
    std::memcpy(&v, p, static_cast<size_t>(count) * 4);
    return v;
}

// Writes just the first `count` pixels: the spare lanes of a short block hold values that must not
// reach the pixels after it.
BENCH_INLINE void store(uint32_t* p, Pixels v, int count) {
    std::memcpy(p, &v, static_cast<size_t>(count) * 4);
}

// Divides by 255, rounding down, without a division. The largest product, 255 * 255 = 65025, gives
// 65025 + 1 + 254 = 65280, which still fits 16 bits, and 65280 >> 8 = 255. A plain >> 8 would give
// 254.
BENCH_INLINE Lanes div255(Lanes v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// A pixel 0xAARRGGBB is the lanes 0xGGBB and 0xAARR in little-endian order, so the mask leaves
// blue and red, each with eight spare bits above it for a product.
BENCH_INLINE Lanes blueRed(Pixels p) {
    return reinterpret_cast<Lanes>(p) & 0xff;
}

BENCH_INLINE Lanes greenAlpha(Pixels p) {
    return reinterpret_cast<Lanes>(p) >> 8;
}

// Undoes blueRed() and greenAlpha(). Each lane must be 255 at most, or its high bits would spill
// into the neighbouring channel.
BENCH_INLINE Pixels join(Lanes blueRed, Lanes greenAlpha) {
    return reinterpret_cast<Pixels>(blueRed | greenAlpha << 8);
}

// Copies a per-pixel factor into both 16-bit halves, so that one multiplication serves two
// channels: 128 becomes 0x00800080. The factor must fit 16 bits.
BENCH_INLINE Lanes perPixel(Pixels factor) {
    return reinterpret_cast<Lanes>(factor | factor << 16);
}

// The arithmetic of the engine's renderer, without its shortcuts: each side times its share
// / 256; with a tint, the picture times the tint, then each side times its share, / 255; a
// translucent colour (blendColourRow) as the latter.
BENCH_INLINE Pixels blend(Pixels source, Pixels frame) {
    // With alpha 128, a source channel of 200 over a frame channel of 100 gives (200 * 128 >> 8) +
    // (100 * 127 >> 8) = 100 + 49 = 149. The two shares add up to 255, so the sum stays within a
    // byte, as join() needs.
    const Pixels a = source >> 24;
    const Lanes take = perPixel(a);
    const Lanes keep = perPixel(255 - a);
    return join((blueRed(source) * take >> 8) + (blueRed(frame) * keep >> 8),
                (greenAlpha(source) * take >> 8) + (greenAlpha(frame) * keep >> 8));
}

BENCH_INLINE Pixels modulatedBlend(Pixels source, Pixels frame, Lanes byBlueRed,
                                   Lanes byGreenAlpha) {
    const Lanes sourceBlueRed = div255(blueRed(source) * byBlueRed);
    const Lanes sourceGreenAlpha = div255(greenAlpha(source) * byGreenAlpha);
    // The share comes from the alpha after tinting, which is how a tint's alpha fades the picture:
    // picture alpha 200 with tint alpha 128 gives 25600 / 255 = 100. Alpha sits in the upper lane
    // of each pixel, hence the shift by 16.
    const Pixels a = reinterpret_cast<Pixels>(sourceGreenAlpha) >> 16;
    const Lanes take = perPixel(a);
    const Lanes keep = perPixel(255 - a);
    return join(div255(sourceBlueRed * take) + div255(blueRed(frame) * keep),
                div255(sourceGreenAlpha * take) + div255(greenAlpha(frame) * keep));
}

// Calls make(x, n) for the n pixels from x on: whole blocks of eight, then one shorter block.
// Twenty pixels become (0, 8), (8, 8) and (16, 4). A count of zero or less writes nothing, which
// the callers rely on when clipping leaves an empty or inverted box.
template <class Make>
BENCH_INLINE void eachEight(uint32_t* d, int count, Make make) {
    int x = 0;
    for (; x + 8 <= count; x += 8)
        store(d + x, make(x, 8), 8);
    if (x < count)
        store(d + x, make(x, count - x), count - x);
}

BENCH_WIDEST void storeRow(uint32_t* d, int count, uint32_t pixel) {
    // Adding a scalar to a zero vector spreads it over all eight lanes.
    const Pixels pixels = Pixels{} + pixel;
    eachEight(d, count, [pixels](int, int) BENCH_INLINED { return pixels; });
}

BENCH_WIDEST void copyRow(uint32_t* d, const uint32_t* s, int count) {
    eachEight(d, count, [s](int x, int n) BENCH_INLINED { return load(s + x, n); });
}

// `by` all ones: no tint.
BENCH_WIDEST void blendRow(uint32_t* d, const uint32_t* s, int count, uint32_t by) {
    // The untinted case has its own loop, which skips the multiplication by the tint and uses the
    // cheaper / 256 blend.
    if (by == ~0u) {
        eachEight(d, count, [&](int x, int n) BENCH_INLINED {
            return blend(load(s + x, n), load(d + x, n));
        });
        return;
    }
    // The tint is the same for the whole row, so it is split into lanes once, outside the loop.
    const Lanes byBlueRed = blueRed(Pixels{} + by);
    const Lanes byGreenAlpha = greenAlpha(Pixels{} + by);
    eachEight(d, count, [&](int x, int n) BENCH_INLINED {
        return modulatedBlend(load(s + x, n), load(d + x, n), byBlueRed, byGreenAlpha);
    });
}

BENCH_WIDEST void blendColourRow(uint32_t* d, int count, uint32_t argb) {
    const Pixels colour = Pixels{} + argb;
    const Lanes take = perPixel(colour >> 24);
    const Lanes keep = perPixel(255 - (colour >> 24));
    // The colour's own share does not depend on the frame, so it is worked out once per row and
    // just the frame's share is left for the loop. Alpha 128 and red 200 put 100 here; a frame red
    // of 100 then adds 12700 / 255 = 49.
    const Pixels over = join(div255(blueRed(colour) * take), div255(greenAlpha(colour) * take));
    eachEight(d, count, [&](int x, int n) BENCH_INLINED {
        const Pixels frame = load(d + x, n);
        return over + join(div255(blueRed(frame) * keep), div255(greenAlpha(frame) * keep));
    });
}

// Packs a colour in the pixel layout of the frame: r 255, g 128, b 0, a 64 becomes 0x40FF8000. The
// bytes are widened to unsigned before shifting, since an alpha of 128 or more shifted by 24 would
// not fit a signed int.
uint32_t argbOf(const eng::Color4B& c) {
    return uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// Zero when the vectors are parallel; otherwise the sign tells which way b turns from a.
float cross(const eng::Vec2& a, const eng::Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// 16.16 nearest-pixel steps from half a step in, as the engine's renderer samples.
int sampleAt(int k, uint32_t step, int size, bool flip) {
    // Shrinking 100 pixels to 50 gives step 2 << 16, so k = 0, 1, 49 sample pixels 1, 3 and 99;
    // flipped, k = 0 takes 98. As the step is rounded down, the last k stays below `size`, and no
    // clamp is needed.
    const auto i = static_cast<int>((step / 2 + static_cast<uint32_t>(k) * step) >> 16);
    return flip ? size - 1 - i : i;
}

// `line` = the `count` pixels of a picture row that destination pixels `first` onwards sample.
BENCH_WIDEST void sampleRow(uint32_t* line, const uint32_t* source, int count, int first,
                            uint32_t step, int size, bool flip) {
    using Words = uint32_t __attribute__((vector_size(32)));
    const Words lane{0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < count; i += 8) {
        // Counting starts at `first`, not at 0, so a picture cut off at the left samples the same
        // pixels as it would uncut.
        const Words k = lane + static_cast<uint32_t>(first + i);
        Words at = (step / 2 + k * step) >> 16;
        if (flip)
            at = static_cast<uint32_t>(size - 1) - at;
        // All eight indices are computed, but those past the row's end may point outside the
        // picture, so just the first n are read.
        const int n = std::min(8, count - i);
        for (int j = 0; j < n; ++j)
            line[i + j] = source[at[j]];
    }
}

}  // namespace

// A rectangle of picture pixels as origin and size, with y counted from the picture's top row; a
// Box holds its end coordinates instead.
struct Part {
    int x, y, w, h;
};

// Built on the stack for a single draw call. It borrows the texture's pixels, so it must not
// outlive that call.
struct ReferenceDrawer::Picture {
    const uint32_t* pixels;  // ARGB words of the whole picture
    // Counted in pixels, not bytes, as it is added to a uint32_t pointer.
    int stride;
    Part from;    // the part drawn
    uint32_t by;  // the modulation, all ones for none
    // Read by copyUpright() alone, where it allows a plain copy; mapped shapes are blended
    // whatever it says.
    bool opaque;
};

// Takes a frame position back into a shape: s = s0 + x * sx + y * sy, and t likewise. between()
// fills s and t; the caller sets the picture part, which a plain colour leaves at zero.
struct ReferenceDrawer::Mapping {
    // s and t of a pixel centre: the shape's corners a, b and c lie at (0, 0), (1, 0), (0, 1).
    float s0, sx, sy, t0, tx, ty;
    // The picture pixel at (s, t): u = u0 + s * us + t * ut, v likewise.
    float u0 = 0, us = 0, ut = 0, v0 = 0, vs = 0, vt = 0;

    // Solves for s and t from three corners in frame pixels. With a (10, 10), b (30, 10) and c
    // (10, 20), det is 200, sx 0.05, s0 -0.5, ty 0.1 and t0 -1, so the point (20, 15) maps to s =
    // 0.5, t = 0.5.
    static bool between(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c, Mapping& out) {
        const eng::Vec2 e1(b.x - a.x, b.y - a.y), e2(c.x - a.x, c.y - a.y);
        const float det = cross(e1, e2);
        // det is twice the area of the triangle a, b, c. Near zero the divisions below would blow
        // up, so `out` is left untouched and the callers skip the shape.
        if (std::fabs(det) < 1e-6f)
            return false;
        // s = cross(p - a, e2) / det, t = cross(e1, p - a) / det.
        out.sx = e2.y / det;
        out.sy = -e2.x / det;
        out.s0 = -(a.x * out.sx + a.y * out.sy);
        out.tx = -e1.y / det;
        out.ty = e1.x / det;
        out.t0 = -(a.x * out.tx + a.y * out.ty);
        return true;
    }
};

// The frame and the scratch row are sized from width_ and height_, which therefore have to stay
// declared before them in the class. A fractional design size is cut to whole pixels.
ReferenceDrawer::ReferenceDrawer(const eng::Size& design)
    : width_(static_cast<int>(design.width)),
      height_(static_cast<int>(design.height)),
      frame_(static_cast<size_t>(width_) * height_),
      line_(static_cast<size_t>(width_)) {
    // The bottom clip is the whole frame. It stays for the object's lifetime, so clips_.back() is
    // valid at any time and no clip can reach outside the frame.
    clips_.push_back(Box{0, 0, width_, height_});
}

void ReferenceDrawer::renderFrame(eng::Node* scene, const eng::Color4B& overlay) {
    census_ = Census();
    // Drops clips that an earlier frame left pushed and keeps the whole-frame one.
    clips_.resize(1);
    for (int y = 0; y < height_; ++y)
        storeRow(row(y), width_, 0);
    if (scene)
        visit(scene);
    // Comes after the scene, so the overlay tints everything already drawn.
    if (overlay.a > 0)
        fill(Box{0, 0, width_, height_}, overlay);
}

// World y grows upwards and rows count downwards: in a frame 1024 high, y = 1000 becomes 24.
eng::Vec2 ReferenceDrawer::toPixels(const eng::AffineTransform& toWorld, const eng::Vec2& p) const {
    const eng::Vec2 w = toWorld.apply(p);
    return eng::Vec2(w.x, static_cast<float>(height_) - w.y);
}

// Intersects with the innermost clip. Without an overlap the result is inverted, not normalised:
// 610..620 against a clip ending at 600 gives 610..600. Callers must treat a negative width or
// height as nothing to draw, as their loops do.
ReferenceDrawer::Box ReferenceDrawer::clipped(Box box) const {
    const Box& clip = clips_.back();
    box.x0 = std::max(box.x0, clip.x0);
    box.y0 = std::max(box.y0, clip.y0);
    box.x1 = std::min(box.x1, clip.x1);
    box.y1 = std::min(box.y1, clip.y1);
    return box;
}

void ReferenceDrawer::fill(const Box& area, const eng::Color4B& color) {
    const Box box = clipped(area);
    for (int y = box.y0; y < box.y1; ++y) {
        if (color.a == 255)
            storeRow(row(y) + box.x0, box.x1 - box.x0, argbOf(color));
        else
            blendColourRow(row(y) + box.x0, box.x1 - box.x0, argbOf(color));
    }
}

// `to` must be at least one pixel wide and high, since its size is a divisor; drawTexture() checks
// that.
void ReferenceDrawer::copyUpright(const Picture& picture, const Box& to, bool flipX, bool flipY) {
    const Box box = clipped(to);
    const int w = to.x1 - to.x0;
    const int h = to.y1 - to.y0;
    // The steps come from the uncut size. Taken from the clipped box, they would squeeze the whole
    // picture into its visible part.
    const uint32_t stepX = (static_cast<uint32_t>(picture.from.w) << 16) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(picture.from.h) << 16) / static_cast<uint32_t>(h);
    // At this step sampleAt(k) is k itself, so source rows can be read in place, without going
    // through line_.
    const bool straight = stepX == 1u << 16 && !flipX;
    const int count = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        const uint32_t* source =
            picture.pixels +
            static_cast<ptrdiff_t>(picture.from.y +
                                   sampleAt(y - to.y0, stepY, picture.from.h, flipY)) *
                picture.stride +
            picture.from.x;
        if (straight) {
            // Skips the pixels cut off at the left.
            source += box.x0 - to.x0;
        } else {
            sampleRow(line_.data(), source, count, box.x0 - to.x0, stepX, picture.from.w, flipX);
            source = line_.data();
        }
        // A copy is right just when both hold: a tint changes the pixels even of an opaque
        // picture.
        if (picture.opaque && picture.by == ~0u)
            copyRow(row(y) + box.x0, source, count);
        else
            blendRow(row(y) + box.x0, source, count, picture.by);
    }
}

namespace {

// `line` = the pixels of `count` pixel centres from (x, y) rightwards: the shape's pixel where the
// centre maps inside it (a triangle's, with `triangle`), else a transparent one.
BENCH_WIDEST void mapRow(uint32_t* line, int count, float x, float y,
                         const ReferenceDrawer::Mapping& m, const ReferenceDrawer::Picture* picture,
                         uint32_t solid, bool triangle) {
    using Floats = float __attribute__((vector_size(32)));
    using Ints = int32_t __attribute__((vector_size(32)));
    const Floats step{0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < count; i += 8) {
        // x is already the centre of the first pixel, so whole steps lead from centre to centre.
        const Floats cx = step + (x + static_cast<float>(i));
        const Floats s = m.s0 + y * m.sy + cx * m.sx;
        const Floats t = m.t0 + y * m.ty + cx * m.tx;
        // Comparisons yield -1 or 0 per lane, so & combines them. Rectangles leave out their far
        // edges, so a centre on the border of two adjoining ones is not claimed by both; triangles
        // include all three edges.
        const Ints inside =
            triangle ? (s >= 0) & (t >= 0) & (s + t <= 1) : (s >= 0) & (t >= 0) & (s < 1) & (t < 1);
        Ints index{};
        if (picture) {
            const Part& f = picture->from;
            const Ints u = __builtin_convertvector(m.u0 + s * m.us + t * m.ut, Ints);
            const Ints v = __builtin_convertvector(m.v0 + s * m.vs + t * m.vt, Ints);
            // Keeps rounding and far edges inside the drawn part: a flipped part 64 wide at x 0
            // has u = 64 at s = 0, one past its last column, and is held to 63.
            const Ints column = u < f.x ? f.x : (u > f.x + f.w - 1 ? f.x + f.w - 1 : u);
            const Ints pictureRow = v < f.y ? f.y : (v > f.y + f.h - 1 ? f.y + f.h - 1 : v);
            index = pictureRow * picture->stride + column;
        }
        const int n = std::min(8, count - i);
        for (int k = 0; k < n; ++k)
            line[i + k] = !inside[k] ? 0 : picture ? picture->pixels[index[k]] : solid;
    }
}

}  // namespace

void ReferenceDrawer::drawMapped(const Picture* picture, const eng::Color4B& color, const Box& area,
                                 const Mapping& m, bool triangle) {
    const Box box = clipped(area);
    for (int y = box.y0; y < box.y1; ++y) {
        // Half a pixel leads from a pixel's corner to its centre. Starting from the clipped x0
        // keeps each centre where it would be unclipped.
        mapRow(line_.data(), box.x1 - box.x0, static_cast<float>(box.x0) + 0.5f,
               static_cast<float>(y) + 0.5f, m, picture, argbOf(color), triangle);
        // Blended even for opaque shapes, because the row also holds transparent pixels wherever
        // the bounding box lies outside the shape. A plain colour already carries its alpha in the
        // row and needs no tint.
        blendRow(row(y) + box.x0, line_.data(), box.x1 - box.x0, picture ? picture->by : ~0u);
    }
}

namespace {

// The pixels that the points' bounding box touches.
template <size_t N>
ReferenceDrawer::Box around(const eng::Vec2 (&p)[N]) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const eng::Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Rounded outwards, with the ends exclusive: x from 10.2 to 19.5 gives 10..20, the pixels 10
    // to 19.
    return ReferenceDrawer::Box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

}  // namespace

void ReferenceDrawer::drawTexture(const eng::Texture2D& texture, const eng::Rect& textureRect,
                                  const eng::Rect& dest, const eng::AffineTransform& toWorld,
                                  const eng::Color4B& color, bool flipX, bool flipY) {
    if (color.a == 0)
        return;
    const Part from{static_cast<int>(std::lround(textureRect.getMinX())),
                    static_cast<int>(std::lround(textureRect.getMinY())),
                    static_cast<int>(std::lround(textureRect.size.width)),
                    static_cast<int>(std::lround(textureRect.size.height))};
    // A part that reaches outside the texture is dropped whole, not trimmed. The sampling further
    // down trusts this check and has no bounds test against the texture.
    if (from.w <= 0 || from.h <= 0 || from.x < 0 || from.y < 0 ||
        from.x + from.w > texture.getPixelsWide() || from.y + from.h > texture.getPixelsHigh())
        return;
    // The & of the four channels is 255 just when each of them is 255, that is, for opaque white.
    const uint32_t by = (color.r & color.g & color.b & color.a) == 255 ? ~0u : argbOf(color);
    const Picture picture{texture.getArgbPixels(), texture.getPixelsWide(), from, by,
                          texture.isOpaque()};
    // Corners from the lower left, anticlockwise in node space.
    const eng::Vec2 v[4] = {toPixels(toWorld, eng::Vec2(dest.getMinX(), dest.getMinY())),
                            toPixels(toWorld, eng::Vec2(dest.getMaxX(), dest.getMinY())),
                            toPixels(toWorld, eng::Vec2(dest.getMaxX(), dest.getMaxY())),
                            toPixels(toWorld, eng::Vec2(dest.getMinX(), dest.getMaxY()))};
    const eng::Vec2 right(v[1].x - v[0].x, v[1].y - v[0].y);
    const eng::Vec2 up(v[3].x - v[0].x, v[3].y - v[0].y);
    const float w = std::hypot(right.x, right.y);
    const float h = std::hypot(up.x, up.y);
    if (w <= 0 || h <= 0)
        return;
    if (right.y == 0 && up.x == 0) {
        // Upright: the box SDL truncates to, mirrored when the transform mirrors.
        const bool flipV = flipY != (cross(right, up) > 0);
        // Half the size back from the centre of the diagonal gives the top left corner, whichever
        // way the edges run.
        const float x = (v[0].x + v[2].x) / 2 - w / 2;
        const float y = (v[0].y + v[2].y) / 2 - h / 2;
        // Position and size are truncated separately: x = 10.6 with w = 20.7 covers 10..30,
        // although the true right edge is at 31.3.
        const auto x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const Box to{x0, y0, x0 + static_cast<int>(w), y0 + static_cast<int>(h)};
        // A picture less than a pixel wide or high vanishes here, which also keeps a zero out of
        // copyUpright()'s divisions.
        if (to.x1 > to.x0 && to.y1 > to.y0) {
            ++census_.upright;
            copyUpright(picture, to, flipX, flipV);
        }
        return;
    }
    // s runs from the left edge to the right, t from the top down (picture rows).
    Mapping m;
    // The origin is the picture's upper left corner in node space, so t grows in the order of the
    // picture's rows.
    if (!Mapping::between(v[3], v[2], v[0], m))
        return;
    // A flip starts at the far edge and runs backwards: a part at x 32, 64 wide, gets u0 = 96 and
    // us = -64, so s = 0.25 samples column 80.
    m.u0 = flipX ? static_cast<float>(from.x + from.w) : static_cast<float>(from.x);
    m.us = flipX ? -static_cast<float>(from.w) : static_cast<float>(from.w);
    m.v0 = flipY ? static_cast<float>(from.y + from.h) : static_cast<float>(from.y);
    m.vt = flipY ? -static_cast<float>(from.h) : static_cast<float>(from.h);
    ++census_.mapped;
    drawMapped(&picture, color, around(v), m, false);
}

void ReferenceDrawer::drawSolidRect(const eng::Rect& rect, const eng::AffineTransform& toWorld,
                                    const eng::Color4B& color) {
    if (color.a == 0)
        return;
    const eng::Vec2 v[4] = {toPixels(toWorld, eng::Vec2(rect.getMinX(), rect.getMinY())),
                            toPixels(toWorld, eng::Vec2(rect.getMaxX(), rect.getMinY())),
                            toPixels(toWorld, eng::Vec2(rect.getMaxX(), rect.getMaxY())),
                            toPixels(toWorld, eng::Vec2(rect.getMinX(), rect.getMaxY()))};
    // Holds for a rectangle that is neither turned, sheared nor mirrored; the others go through
    // the mapping below. v[0] is the lower left corner, so its y is the larger one.
    if (v[3].x == v[0].x && v[2].x == v[1].x && v[1].y == v[0].y && v[2].y == v[3].y &&
        v[1].x >= v[0].x && v[0].y >= v[3].y) {
        ++census_.rectangles;
        // Both edges are truncated here, not the size: 10.6 to 31.3 fills 10..31, one pixel more
        // than drawTexture() would cover.
        fill(Box{static_cast<int>(v[0].x), static_cast<int>(v[3].y), static_cast<int>(v[1].x),
                 static_cast<int>(v[0].y)},
             color);
        return;
    }
    Mapping m;
    if (!Mapping::between(v[3], v[2], v[0], m))
        return;
    ++census_.mapped;
    drawMapped(nullptr, color, around(v), m, false);
}

void ReferenceDrawer::drawTriangles(const eng::Texture2D* texture, const eng::Vertex* vertices,
                                    size_t count, const eng::AffineTransform& toWorld) {
    // Three vertices make one triangle, and one or two left over are ignored: 7 vertices draw two.
    // Writing i + 2 < count avoids the wrap-around that count - 2 would have for an empty list.
    for (size_t i = 0; i + 2 < count; i += 3) {
        const eng::Vertex* t = vertices + i;
        const eng::Vec2 v[3] = {toPixels(toWorld, t[0].position), toPixels(toWorld, t[1].position),
                                toPixels(toWorld, t[2].position)};
        Mapping m;
        if (!Mapping::between(v[0], v[1], v[2], m))
            continue;
        ++census_.triangles;
        if (!texture) {
            // The first vertex's colour fills the whole triangle; colours are not interpolated
            // between corners.
            drawMapped(nullptr, t[0].color, around(v), m, true);
            continue;
        }
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        // uv is a fraction of the texture, scaled to pixels here. With a width of 256 and uv.x of
        // 0.25 and 0.75 at the first two corners, u0 is 64 and us 128, so halfway along that edge
        // column 128 is sampled.
        m.u0 = t[0].uv.x * w;
        m.us = (t[1].uv.x - t[0].uv.x) * w;
        m.ut = (t[2].uv.x - t[0].uv.x) * w;
        m.v0 = t[0].uv.y * h;
        m.vs = (t[1].uv.y - t[0].uv.y) * h;
        m.vt = (t[2].uv.y - t[0].uv.y) * h;
        const eng::Color4B& c = t[0].color;
        const Picture picture{texture->getArgbPixels(), texture->getPixelsWide(),
                              Part{0, 0, texture->getPixelsWide(), texture->getPixelsHigh()},
                              (c.r & c.g & c.b & c.a) == 255 ? ~0u : argbOf(c), false};
        drawMapped(&picture, c, around(v), m, true);
    }
}

void ReferenceDrawer::pushClip(const eng::Rect& rect, const eng::AffineTransform& toWorld) {
    const eng::Rect world = toWorld.applyToRect(rect);
    const auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    const float h = static_cast<float>(height_);
    // Cut to the current clip before it is pushed, so a nested clip can shrink the area but not
    // widen it. The y edges swap: in a frame 1024 high, world y 100 to 300 becomes rows 724 to
    // 924.
    clips_.push_back(clipped(Box{round(world.getMinX()), round(h - world.getMaxY()),
                                 round(world.getMaxX()), round(h - world.getMinY())}));
}

void ReferenceDrawer::popClip() {
    // A pop without a matching push is ignored, because clipped() needs the bottom entry.
    if (clips_.size() > 1)
        clips_.pop_back();
}

}  // namespace bench
