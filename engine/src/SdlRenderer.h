// Internal: the renderer over SDL_Renderer that windows, the offscreen target and render
// textures share. Frames are drawn at the design size into a canvas texture, then scaled whole
// onto the output (letterboxed). A picture that stays a rectangle on screen (turned, scaled or
// mirrored, not sheared) is a blit and an upright solid rectangle a rectangle fill; sheared
// pictures, other solid rectangles and triangles go through SDL_RenderGeometry.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "SdlSupport.h"
#include "SoftwareCanvas.h"
#include "engine/Renderer.h"

namespace eng {

// The software renderer's own frame (not a canvas to scale, nor a render texture) takes the draws
// that SoftwareCanvas gives exactly as SDL does straight into its pixels instead of through SDL.
class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer` (and of `surface`, the software output, when given).
    static std::unique_ptr<SdlRenderer> create(SDL_Renderer* renderer, SDL_Surface* surface,
                                               const Size& design);
    // A software renderer over a surface of `output` pixels.
    static std::unique_ptr<SdlRenderer> createSoftware(const Size& design, const Size& output);
    ~SdlRenderer() override;

    void renderFrame(Node* scene, const Color4B& overlay) override;
    void setDirectDrawing(bool on) override { directDrawing_ = on; }
    void drawTexture(const Texture2D& texture, const Rect& textureRect, const Rect& dest,
                     const AffineTransform& toWorld, const Color4B& color, bool flipX,
                     bool flipY) override;
    void drawSolidRect(const Rect& rect, const AffineTransform& toWorld,
                       const Color4B& color) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t count,
                       const AffineTransform& toWorld) override;
    void pushClip(const Rect& rect, const AffineTransform& toWorld) override;
    void popClip() override;
    bool readPixels(Image& out) override;

    // The whole output (letterbox included) as last presented.
    bool readOutputPixels(Image& out);
    Size getOutputSize() const;
    SDL_Renderer* sdl() const { return sdl_; }

    // --- Render targets (render textures) -------------------------------------------------------
    // Draws go into a fresh transparent `width` x `height` target until endTarget, which reads
    // its pixels into `out` and returns to the previous target. False when SDL can't make one.
    bool beginTarget(int width, int height);
    bool endTarget(Image& out);

protected:
    size_t clipDepth() const override { return current().clips.size(); }

private:
    SdlRenderer() = default;

    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::vector<SDL_Rect> clips;
    };
    Target& current() { return targets_.back(); }
    const Target& current() const { return targets_.back(); }
    void bindCurrent();
    SDL_Texture* textureFor(const Texture2D& texture);
    // The output surface's pixels with the clip in force, when draws land straight in them: the
    // software renderer drawing its frame, neither into a render texture nor into a canvas to
    // scale.
    std::optional<SoftwareCanvas> directCanvas();
    // Writes the frame's background if it still waits (see SoftwareCanvas): before SDL draws.
    void settleBackground();
    bool directDrawing_ = true;
    // An unturned copy drawn into the frame's pixels as SDL would draw it; false leaves it to SDL.
    bool copyDirect(const Texture2D& texture, const SDL_Rect& src, const SDL_FRect& dst, bool flipX,
                    bool flipY, const Color4B& color, bool blend);
    SDL_FPoint toPixels(const AffineTransform& toWorld, const Vec2& p) const;
    bool readTarget(SDL_Texture* texture, int width, int height, Image& out);

    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    RendererToken token_;
    // The frame's background not yet written into the software output's pixels.
    std::optional<uint32_t> background_;
    Size design_;
    // targets_[0] is the canvas of the design size; render textures stack above it.
    std::vector<Target> targets_;
};

}  // namespace eng
