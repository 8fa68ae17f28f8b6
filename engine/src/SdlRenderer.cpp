/*
 * Draws textures, rectangles and triangles through SDL, or straight into the software surface's
 * pixels where that is possible. The last entry of targets_ receives the draws and carries its own
 * clip stack; the first is the frame, and render textures are stacked on it by beginTarget and
 * endTarget. renderFrame clears, visits the scene, adds the overlay, scales the canvas onto the
 * output if there is one, and presents. In direct mode the black background stays pending in
 * background_, so it has to be settled before SDL draws and before the frame is shown.
 */
#include "SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace eng {

namespace {

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// Rounds to whole pixels but never below 1, since SDL makes no textures or surfaces of size zero:
// 0.3 gives 1 and 799.6 gives 800.
int roundedSize(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// SDL's own pixel order: its software blitters have fast paths for it, not for RGBA bytes.
constexpr Uint32 kDrawFormat = SDL_PIXELFORMAT_ARGB8888;
// Frames are opaque: without an alpha channel to keep, SDL blends with its fastest blitters.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGB888;

// SDL rejects texture coordinates outside 0..1, which rounding can produce by a hair.
SDL_FPoint clampedUv(float u, float v) {
    return SDL_FPoint{std::clamp(u, 0.f, 1.f), std::clamp(v, 0.f, 1.f)};
}

// Pixel coordinates drawn into directly stay within this: what SDL makes of larger ones is left
// to SDL.
constexpr float kDirectLimit = 16384.f;

// NaN and infinity fail this test too, so values that pass can be cast to int.
bool withinDirectLimit(float v) {
    return std::fabs(v) <= kDirectLimit;
}

// SDL fills an upright, unmirrored quad (corners from the lower left, anticlockwise on screen)
// over the pixels its corners truncate to. False for any other quad.
bool uprightArea(const SDL_Vertex (&v)[4], SDL_Rect& area) {
    const float left = v[0].position.x;
    const float right = v[1].position.x;
    const float bottom = v[0].position.y;
    const float top = v[3].position.y;
    // The comparisons are exact on purpose: a quad turned by the slightest angle is not a plain
    // fill. On a false return area is left untouched.
    if (v[3].position.x != left || v[2].position.x != right || v[1].position.y != bottom ||
        v[2].position.y != top || right < left || bottom < top) {
        return false;
    }
    if (!withinDirectLimit(left) || !withinDirectLimit(right) || !withinDirectLimit(top) ||
        !withinDirectLimit(bottom)) {
        return false;
    }
    const auto x0 = static_cast<int>(left);
    const auto y0 = static_cast<int>(top);
    // The size is the difference of the truncated edges, so rectangles sharing an edge neither
    // overlap nor leave a gap. Left 10.7 and right 20.2 give x 10 and width 10.
    area = SDL_Rect{x0, y0, static_cast<int>(right) - x0, static_cast<int>(bottom) - y0};
    return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, SDL_Surface* surface,
                                                 const Size& design) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    self->sdl_ = renderer;
    self->surface_ = surface;
    // Uploads keep a weak reference to this token. It lets textureFor tell this renderer's
    // textures from those of another renderer, or of one already destroyed.
    self->token_ = std::make_shared<SDL_Renderer*>(renderer);
    self->design_ = design;
    int w = roundedSize(design.width);
    int h = roundedSize(design.height);
    // An output of the design size is its own canvas; any other gets one to scale from.
    SDL_Texture* canvas = nullptr;
    if (!surface || surface->w != w || surface->h != h) {
        canvas = SDL_CreateTexture(renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!canvas) {
            ENG_LOG_ERROR("renderer: no canvas of %dx%d: %s", w, h, SDL_GetError());
            return nullptr;
        }
        // The canvas is scaled onto the window; smooth that, never the pixels drawn into it.
        SDL_SetTextureScaleMode(canvas, surface ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // The frame's entry has a null texture when the surface itself is the canvas; binding null
    // makes SDL draw into the output.
    self->targets_.push_back(Target{canvas, w, h, {}});
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    self->bindCurrent();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return self;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(const Size& design, const Size& output) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, roundedSize(output.width), roundedSize(output.height), 32, kFrameFormat);
    if (!surface) {
        ENG_LOG_ERROR("renderer: no offscreen surface: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        ENG_LOG_ERROR("renderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto self = create(renderer, surface, design);
    if (!self) {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    return self;
}

SdlRenderer::~SdlRenderer() {
    token_.reset();  // uploads stop touching this renderer's textures
    // Textures go before the renderer that made them, and the surface goes last because the
    // software renderer draws into it.
    for (Target& t : targets_)
        SDL_DestroyTexture(t.texture);
    SDL_DestroyRenderer(sdl_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

// Applies the top target and its clip to SDL. Changing the render target does not carry the clip
// along, so the two are set together, in this order.
void SdlRenderer::bindCurrent() {
    Target& t = current();
    SDL_SetRenderTarget(sdl_, t.texture);
    SDL_RenderSetClipRect(sdl_, t.clips.empty() ? nullptr : &t.clips.back());
}

Size SdlRenderer::getOutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    // With a target bound SDL reports the target's size: ask without one.
    if (SDL_GetRenderTarget(sdl_)) {
        // Asking without a target means unbinding it for a moment, after which both the target and
        // its clip are put back.
        SDL_Texture* bound = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_SetRenderTarget(sdl_, bound);
        const Target& t = current();
        SDL_RenderSetClipRect(sdl_, t.clips.empty() ? nullptr : &t.clips.back());
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::renderFrame(Node* scene, const Color4B& overlay) {
    // A render texture left open (begin without end) is dropped: frames always start on the canvas.
    while (targets_.size() > 1) {
        SDL_DestroyTexture(targets_.back().texture);
        targets_.pop_back();
    }
    // Clips a previous frame pushed without popping would otherwise cut into this one.
    current().clips.clear();
    bindCurrent();
    background_.reset();
    if (directCanvas()) {
        // Nothing is painted yet: the packed black is only noted, and SoftwareCanvas gets a
        // pointer to it with each direct draw.
        background_ = SDL_MapRGBA(surface_->format, 0, 0, 0, 255);
    } else {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    if (scene)
        visit(scene);
    // Drawn after the scene with an identity transform, so it covers the whole design area
    // whatever the nodes did.
    if (overlay.a > 0) {
        drawSolidRect(Rect(0, 0, design_.width, design_.height), AffineTransform(), overlay);
    }
    // A frame with few or no draws may still have its background pending, and it must be in the
    // pixels before presenting.
    settleBackground();

    SDL_Texture* canvas = current().texture;
    if (canvas) {
        Size output = getOutputSize();
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        // Clearing the whole output blackens the bars beside the letterboxed picture, which the
        // copy below does not touch.
        SDL_RenderClear(sdl_);
        Rect box = letterboxRect(output, design_);
        SDL_FRect dst{box.origin.x, box.origin.y, box.size.width, box.size.height};
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(sdl_, canvas, nullptr, &dst);
    }
    SDL_RenderPresent(sdl_);
    // Leaves the frame's own target bound again, since the copy to the output unbound it.
    bindCurrent();
}

// World y counts up while pixel rows count down, so y is flipped about the height of the current
// target: in one 600 high, world y 580 becomes row 20. Render textures flip about their own
// height.
SDL_FPoint SdlRenderer::toPixels(const AffineTransform& toWorld, const Vec2& p) const {
    Vec2 w = toWorld.apply(p);
    return SDL_FPoint{w.x, static_cast<float>(current().height) - w.y};
}

// Empty unless draws go to the software surface itself: no render texture open, no separate
// canvas, and pixels reachable without locking. The result is given pointers to the current clip
// and to background_, so use it before the clip stack changes.
std::optional<SoftwareCanvas> SdlRenderer::directCanvas() {
    const Target& t = current();
    if (!directDrawing_ || !surface_ || targets_.size() != 1 || t.texture || SDL_MUSTLOCK(surface_))
        return std::nullopt;
    // SDL may batch its commands; without the flush, earlier SDL draws could land on top of later
    // direct ones.
    SDL_RenderFlush(sdl_);  // whatever SDL still holds lands first
    return SoftwareCanvas(surface_, t.clips.empty() ? nullptr : &t.clips.back(), &background_);
}

void SdlRenderer::settleBackground() {
    // Passes no clip, because the background belongs to the whole surface even when a clip is in
    // force.
    if (background_)
        SoftwareCanvas(surface_, nullptr, &background_).settle();
}

bool SdlRenderer::copyDirect(const Texture2D& texture, const SDL_Rect& src, const SDL_FRect& dst,
                             bool flipX, bool flipY, const Color4B& color, bool blend) {
    // Source rectangles reaching outside the texture are refused as well, leaving SDL to deal with
    // them. These checks come before directCanvas, which would flush SDL for nothing.
    if (!withinDirectLimit(dst.x) || !withinDirectLimit(dst.y) || !withinDirectLimit(dst.w) ||
        !withinDirectLimit(dst.h) || !withinDirectLimit(static_cast<float>(src.w)) ||
        !withinDirectLimit(static_cast<float>(src.h)) || src.x < 0 || src.y < 0 ||
        src.x + src.w > texture.getPixelsWide() || src.y + src.h > texture.getPixelsHigh()) {
        return false;
    }
    // Position and size are truncated separately below, unlike in uprightArea: x 10.7 with width
    // 9.5 becomes x 10 and width 9, where a fill would cover 10 pixels.
    std::optional<SoftwareCanvas> canvas = directCanvas();
    // SDL truncates the destination to whole pixels.
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    return canvas && canvas->copy(texture, src, to, flipX, flipY, color, blend);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture) {
    Texture2D::Upload* upload = texture.getUpload();
    // An upload counts only while its owner is this renderer. One made by another renderer, or
    // left by a destroyed one, is passed over and a new one is made and stored.
    if (upload && upload->owner.lock() == token_)
        return upload->texture;
    const Image& image = texture.getImage();
    SDL_Texture* made = SDL_CreateTexture(sdl_, kDrawFormat, SDL_TEXTUREACCESS_STATIC,
                                          image.getWidth(), image.getHeight());
    if (!made) {
        ENG_LOG_WARN("renderer: can't upload a %dx%d texture: %s", image.getWidth(),
                     image.getHeight(), SDL_GetError());
        return nullptr;
    }
    // Four bytes a pixel with tightly packed rows: a 64x32 image takes 8192 bytes with a pitch of
    // 256. The cast comes first so that the product is computed in size_t.
    std::vector<uint8_t> converted(static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
    SDL_ConvertPixels(image.getWidth(), image.getHeight(), SDL_PIXELFORMAT_RGBA32, image.getData(),
                      image.getWidth() * 4, kDrawFormat, converted.data(), image.getWidth() * 4);
    SDL_UpdateTexture(made, nullptr, converted.data(), image.getWidth() * 4);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    auto fresh = std::make_unique<Texture2D::Upload>();
    fresh->owner = token_;
    fresh->texture = made;
    texture.setUpload(std::move(fresh));
    return made;
}

void SdlRenderer::drawTexture(const Texture2D& texture, const Rect& textureRect, const Rect& dest,
                              const AffineTransform& toWorld, const Color4B& color, bool flipX,
                              bool flipY) {
    if (color.a == 0)
        return;
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    // textureRect is in texture pixels with y counted from the top, while dest has y going up; its
    // lower edge therefore takes vBottom. In a texture 128 wide, x 32 to 64 gives u 0.25 to 0.5.
    float u0 = textureRect.getMinX() / tw;
    float u1 = textureRect.getMaxX() / tw;
    float vTop = textureRect.getMinY() / th;
    float vBottom = textureRect.getMaxY() / th;
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4] = {
        {toPixels(toWorld, Vec2(dest.getMinX(), dest.getMinY())), c, clampedUv(u0, vBottom)},
        {toPixels(toWorld, Vec2(dest.getMaxX(), dest.getMinY())), c, clampedUv(u1, vBottom)},
        {toPixels(toWorld, Vec2(dest.getMaxX(), dest.getMaxY())), c, clampedUv(u1, vTop)},
        {toPixels(toWorld, Vec2(dest.getMinX(), dest.getMaxY())), c, clampedUv(u0, vTop)},
    };
    // Quads that stay rectangles on screen (any rotation, scale, mirroring; no shear) are
    // blits, far cheaper than triangles in software. Sheared ones go as triangles.
    SDL_FPoint origin = v[0].position;                                         // lower-left corner
    SDL_FPoint right{v[1].position.x - origin.x, v[1].position.y - origin.y};  // along x
    SDL_FPoint up{v[3].position.x - origin.x, v[3].position.y - origin.y};     // along y
    float w = std::hypot(right.x, right.y);
    float h = std::hypot(up.x, up.y);
    if (w <= 0 || h <= 0)
        return;
    // The dot product is w * h times the cosine of the angle between the edges, so this accepts
    // corners whose cosine is within 0.0001 of zero and absorbs rounding in the transform.
    if (std::fabs(right.x * up.x + right.y * up.y) <= 1e-4f * w * h) {
        SDL_Rect src{static_cast<int>(std::lround(textureRect.getMinX())),
                     static_cast<int>(std::lround(textureRect.getMinY())),
                     static_cast<int>(std::lround(textureRect.size.width)),
                     static_cast<int>(std::lround(textureRect.size.height))};
        if (src.w <= 0 || src.h <= 0)
            return;
        // On screen (y down) an unmirrored node has "up" turned a quarter anticlockwise from
        // "right"; a mirroring transform flips the picture vertically (and two flips cancel).
        bool mirrored = right.x * up.y - right.y * up.x > 0;
        // Unmirrored edges such as right (10, 0) and up (0, -10) give a cross product of -100.
        // Mirrored left to right, right is (-10, 0) and the product is 100: the angle becomes 180
        // degrees, and half a turn plus a vertical flip is the horizontal mirror wanted.
        bool flipV = flipY != mirrored;
        double angle = std::atan2(right.y, right.x) * 180.0 / M_PI;
        // The unturned rectangle around the quad's centre, found as the midpoint of two opposite
        // corners. SDL turns it about that same centre, as the null point passed below asks.
        SDL_FRect dst{(v[0].position.x + v[2].position.x) / 2 - w / 2,
                      (v[0].position.y + v[2].position.y) / 2 - h / 2, w, h};
        // Opaque pixels at full alpha replace what is beneath, so the cost of blending is saved.
        const bool blend = !texture.isOpaque() || color.a != 255;
        if (angle == 0 && copyDirect(texture, src, dst, flipX, flipV, color, blend))
            return;
        settleBackground();
        SDL_Texture* sdlTexture = textureFor(texture);
        if (!sdlTexture)
            return;
        // Tint, alpha and blend mode stay on the SDL texture between draws, so they are set anew
        // for each blit.
        SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(sdlTexture, color.a);
        SDL_SetTextureBlendMode(sdlTexture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(sdl_, sdlTexture, &src, &dst, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Texture* sdlTexture = textureFor(texture);
    if (!sdlTexture)
        return;
    settleBackground();
    // The tint travels in the vertex colours here, so modulation left on the texture by an earlier
    // blit goes back to neutral.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    // Two triangles that share the diagonal from the lower-left corner to the upper-right one.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, sdlTexture, v, 4, kQuad, 6);
}

void SdlRenderer::drawSolidRect(const Rect& rect, const AffineTransform& toWorld,
                                const Color4B& color) {
    if (color.a == 0)
        return;
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4] = {
        {toPixels(toWorld, Vec2(rect.getMinX(), rect.getMinY())), c, {0, 0}},
        {toPixels(toWorld, Vec2(rect.getMaxX(), rect.getMinY())), c, {0, 0}},
        {toPixels(toWorld, Vec2(rect.getMaxX(), rect.getMaxY())), c, {0, 0}},
        {toPixels(toWorld, Vec2(rect.getMinX(), rect.getMaxY())), c, {0, 0}},
    };
    SDL_Rect area;
    if (uprightArea(v, area)) {
        if (std::optional<SoftwareCanvas> canvas = directCanvas()) {
            canvas->fill(area, color);
            return;
        }
        settleBackground();
        // As programs over SDL fill rectangles: an opaque one replaces, blending nothing.
        SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
        SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(sdl_, &area);
        // Other drawing relies on blending being the renderer's standing mode, so it is restored
        // after an opaque fill.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        return;
    }
    settleBackground();
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, nullptr, v, 4, kQuad, 6);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t count,
                                const AffineTransform& toWorld) {
    // Leftover vertices that make no full triangle are dropped: 8 become 6.
    count -= count % 3;
    if (count == 0)
        return;
    // A null texture means plain coloured triangles. One that cannot be uploaded draws nothing,
    // rather than showing up as untextured shapes.
    SDL_Texture* sdlTexture = texture ? textureFor(*texture) : nullptr;
    if (texture && !sdlTexture)
        return;
    settleBackground();
    std::vector<SDL_Vertex> v(count);
    for (size_t i = 0; i < count; ++i) {
        v[i].position = toPixels(toWorld, vertices[i].position);
        v[i].color = toSdl(vertices[i].color);
        v[i].tex_coord = clampedUv(vertices[i].uv.x, vertices[i].uv.y);
    }
    // Without an index list, SDL takes the vertices three by three in order.
    SDL_RenderGeometry(sdl_, sdlTexture, v.data(), static_cast<int>(count), nullptr, 0);
}

void SdlRenderer::pushClip(const Rect& rect, const AffineTransform& toWorld) {
    const Rect world = toWorld.applyToRect(rect);
    Target& t = current();
    // Pixel rows count down from the target's top.
    const float top = static_cast<float>(t.height) - world.getMaxY();
    const float bottom = static_cast<float>(t.height) - world.getMinY();
    // Edges are rounded first and the size taken from them, so clips sharing an edge meet exactly:
    // 10.4 to 20.6 gives x 10 and width 11.
    int x0 = static_cast<int>(std::lround(world.getMinX()));
    int y0 = static_cast<int>(std::lround(top));
    SDL_Rect clip{x0, y0, static_cast<int>(std::lround(world.getMaxX())) - x0,
                  static_cast<int>(std::lround(bottom)) - y0};
    // A nested clip can only narrow the one around it; the outermost is bounded by the target.
    SDL_Rect bounds = t.clips.empty() ? SDL_Rect{0, 0, t.width, t.height} : t.clips.back();
    SDL_Rect inside{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clip, &bounds, &inside))
        inside = SDL_Rect{0, 0, 0, 0};
    t.clips.push_back(inside);
    // SDL takes an empty clip as "no clip": keep nothing drawable with a clip outside the target.
    if (inside.w == 0 || inside.h == 0)
        inside = SDL_Rect{-1, -1, 1, 1};
    SDL_RenderSetClipRect(sdl_, &inside);
}

void SdlRenderer::popClip() {
    Target& t = current();
    // A pop without a matching push is ignored.
    if (t.clips.empty())
        return;
    t.clips.pop_back();
    bindCurrent();
}

// Reads a target's pixels as RGBA; a null texture means the output itself. The target bound before
// is bound again, with the clip of current(), whether or not the read succeeds.
bool SdlRenderer::readTarget(SDL_Texture* texture, int width, int height, Image& out) {
    SDL_Texture* bound = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, texture);
    out.initWithRawData(nullptr, width, height);
    int rc = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.getData(), width * 4);
    SDL_SetRenderTarget(sdl_, bound);
    const Target& t = current();
    SDL_RenderSetClipRect(sdl_, t.clips.empty() ? nullptr : &t.clips.back());
    if (rc != 0) {
        ENG_LOG_WARN("renderer: can't read pixels: %s", SDL_GetError());
        // On failure the caller gets an empty image instead of one with undefined pixels.
        out = Image();
        return false;
    }
    return true;
}

bool SdlRenderer::readPixels(Image& out) {
    // Reads the frame's entry even while a render texture is open above it.
    const Target& canvas = targets_.front();
    return readTarget(canvas.texture, canvas.width, canvas.height, out);
}

bool SdlRenderer::readOutputPixels(Image& out) {
    Size output = getOutputSize();
    return readTarget(nullptr, static_cast<int>(output.width), static_cast<int>(output.height),
                      out);
}

bool SdlRenderer::beginTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(sdl_, kDrawFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        ENG_LOG_WARN("renderer: no %dx%d render target: %s", width, height, SDL_GetError());
        return false;
    }
    targets_.push_back(Target{texture, width, height, {}});
    bindCurrent();
    // The new target has an alpha channel and starts fully transparent, so areas left undrawn stay
    // see-through in the image.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    return true;
}

bool SdlRenderer::endTarget(Image& out) {
    // The first entry is the frame itself and has to stay, because current() needs at least one
    // target.
    if (targets_.size() < 2)
        return false;
    Target target = targets_.back();
    targets_.pop_back();
    bool ok = readTarget(target.texture, target.width, target.height, out);
    SDL_DestroyTexture(target.texture);
    // readTarget rebinds the texture that was just ended, so this call is what returns SDL to the
    // previous target and its clip.
    bindCurrent();
    return ok;
}

}  // namespace eng
