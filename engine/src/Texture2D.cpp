/*
 * Holds a picture with two lazily made forms of it, packed ARGB pixels and a renderer's upload,
 * and caches textures by resolved file path. init drops both forms whenever the picture changes,
 * so neither can outlive its source. The cache looks names up by full path, loads on a miss and
 * remembers which failures it has already logged.
 */
#include "engine/Texture2D.h"

#include "SdlSupport.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

Texture2D::Texture2D() = default;
Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithImage(const Image& image) {
    return createObject<Texture2D>(image);
}

bool Texture2D::init(const Image& image) {
    if (image.isEmpty())
        return false;
    image_ = image;
    upload_.reset();  // a renderer's copy of the previous picture
    // getArgbPixels rebuilds only when this is empty, so leaving it filled would keep showing the
    // old picture.
    argb_.clear();
    opaque_ = true;
    const uint8_t* p = image_.getData();
    size_t count = static_cast<size_t>(image_.getWidth()) * image_.getHeight();
    // Stops at the first pixel whose alpha is below 255; a fully opaque picture is scanned to its
    // end.
    for (size_t i = 0; i < count && opaque_; ++i)
        opaque_ = p[i * 4 + 3] == 255;
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(image_.getWidth()), static_cast<float>(image_.getHeight()));
}

const uint32_t* Texture2D::getArgbPixels() const {
    if (argb_.empty()) {
        const uint8_t* p = image_.getData();
        argb_.resize(static_cast<size_t>(image_.getWidth()) * image_.getHeight());
        for (size_t i = 0; i < argb_.size(); ++i, p += 4) {
            // Bytes R, G, B, A become one word with alpha on top: 10 20 30 FF (hex) gives
            // 0xFF102030.
            argb_[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    }
    return argb_.data();
}

void Texture2D::setUpload(std::unique_ptr<Upload> upload) const {
    upload_ = std::move(upload);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Two spellings that resolve to the same file share one entry; every lookup and removal by name
// must go through here.
std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance().fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    auto found = textures_.find(key);
    if (found != textures_.end())
        return found->second.get();

    // A failed name is tried again on every request (the file may appear later), but warned
    // about once.
    Image image;
    std::string error;
    if (!image.initWithImageFile(path, &error)) {
        if (warned_.insert(key).second) {
            ENG_LOG_WARN("picture \"%s\" can't be loaded: %s", path.c_str(), error.c_str());
        }
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture)
        return nullptr;
    textures_[key] = texture;
    // Forgetting the earlier failure lets a later one, after the texture was removed, be logged
    // again.
    warned_.erase(key);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(keyFor(path));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(keyFor(path));
}

// The map is ordered by name, not by texture, so this walks the entries. It returns right after
// the erase, since the iterator is no longer valid.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
