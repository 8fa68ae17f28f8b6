// Internal: SDL pieces shared by the engine's picture and rendering sources.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Texture2D.h"

namespace eng {

// SDL_image's PNG and JPEG codecs, initialised once.
void ensureImageCodecs();

// A surface that borrows the pixels of `image` (RGBA32); null when the image is empty.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
SurfacePtr surfaceOver(const Image& image);

// An SDL write stream that appends to `out` (encoders write into memory, then the file is
// written atomically).
SDL_RWops* memoryWriter(std::vector<uint8_t>& out);

// The token that says a renderer is alive: uploads hold it weakly so that a texture outliving
// its renderer never touches the renderer's freed textures.
using RendererToken = std::shared_ptr<SDL_Renderer*>;

}  // namespace eng

// One renderer's copy of a texture's pixels.
struct eng::Texture2D::Upload {
    std::weak_ptr<SDL_Renderer*> owner;
    SDL_Texture* texture = nullptr;
    ~Upload() {
        if (texture && !owner.expired())
            SDL_DestroyTexture(texture);
    }
};
