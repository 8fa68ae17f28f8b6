// Internal: draws straight into the pixels of the software renderer's XRGB8888 output surface,
// for the draws whose result it can give exactly as SDL's software renderer does: unturned solid
// rectangles and unturned picture copies. SDL copies a tinted, faded or scaled picture through
// its general per-pixel blitter, at several times what these loops cost.
//
// Decisions a caller must know:
// - The arithmetic and the sampling are SDL's own, case by case, so a frame is the same pixel for
//   pixel whichever way each draw goes: a picture copied without modulation blends as SDL's
//   alpha blitter does, unless SDL scales it in place; a modulated one, or one scaled in place,
//   as its modulating blitter does; the two round differently.
// - Rectangles are in output pixels, y down, already truncated to whole pixels as SDL does.
// - Nothing is drawn outside the clip given at construction (itself cut to the surface).
// - Pictures are read from the texture's own pixels: nothing is uploaded or cached.
// - The frame's background (the clear, or an opaque fill over all of it) can wait in the
//   renderer's keeping: a draw that hides the whole frame under opaque pixels replaces or drops
//   it unwritten, any other draw writes it first, and so must whoever draws into the frame
//   another way (settle()).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace eng {

class SoftwareCanvas {
public:
    // `clip` null: the whole surface. `background`, when given, is the pixel value the whole
    // frame is to have under the draws to come, not written yet (none: nothing waits).
    SoftwareCanvas(SDL_Surface* surface, const SDL_Rect* clip,
                   std::optional<uint32_t>* background = nullptr);

    // Writes the background that waits, if any, into every pixel whatever the clip.
    void settle();
    // `area` blended with `color` as SDL fills a rectangle.
    void fill(const SDL_Rect& area, const Color4B& color);
    // The `from` part of `texture` (inside it) stretched over `to`, mirrored inside it by the
    // flips, its colour multiplied by `modulation`, blended over the frame or, with `blend`
    // false, replacing it. False, with nothing drawn, for the copies SDL draws its own way (a
    // scaled one that is mirrored, or cut by the clip).
    bool copy(const Texture2D& texture, const SDL_Rect& from, const SDL_Rect& to, bool flipX,
              bool flipY, const Color4B& modulation, bool blend);

private:
    // `area` and the clip both hold the whole surface.
    bool coversAll(const SDL_Rect& area) const;

    SDL_Surface* surface_;
    SDL_Rect clip_{0, 0, 0, 0};
    std::optional<uint32_t>* background_;
};

}  // namespace eng
