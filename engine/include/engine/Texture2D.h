// Texture2D: a picture ready to draw, and the cache that loads each picture file once.
//
// Decisions a caller must know:
// - A texture keeps its decoded pixels; renderers upload them on first draw and again after a
//   change of renderer, so a texture works on the window, the offscreen target and render
//   textures alike.
// - The cache keys textures by full path, so "img/a.png" and its absolute path are one entry.
//   A picture that is missing or can't be decoded yields null and logs one warning per name,
//   however often it is asked for.
// - Removing a texture from the cache only drops the cache's reference: sprites that still
//   show it keep it alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image& image);
    Texture2D();
    ~Texture2D() override;
    bool init(const Image& image);

    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    // In design units: one pixel is one unit.
    Size getContentSize() const;
    const Image& getImage() const { return image_; }
    // Every pixel fully opaque: renderers may then copy instead of blending.
    bool isOpaque() const { return opaque_; }

    // Framework (renderers): the upload that belongs to one renderer.
    struct Upload;
    Upload* getUpload() const { return upload_.get(); }
    void setUpload(std::unique_ptr<Upload> upload) const;
    // Framework (software renderer): the pixels as 0xAARRGGBB words, row by row, the frame's own
    // order, converted on first use as an upload converts them once.
    const uint32_t* getArgbPixels() const;

private:
    Image image_;
    bool opaque_ = false;
    mutable std::unique_ptr<Upload> upload_;  // a cache: drawing a const texture fills it
    mutable std::vector<uint32_t> argb_;      // a cache as well
};

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of the picture file at `path`, loaded on first use. Null when it is missing or
    // not a picture (one warning per name).
    Texture2D* addImage(const std::string& path);
    // The cached texture, or null; never loads.
    Texture2D* getTextureForKey(const std::string& path) const;
    // Drops the cache's entry; an absent key does nothing.
    void removeTextureForKey(const std::string& path);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> warned_;
};

}  // namespace eng
