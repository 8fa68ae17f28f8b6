/*
 * Pairs a texture with a rectangle inside it, and keeps such frames under names in a shared cache.
 * Loading a sheet reads its map, gets the picture, then checks and stores each frame along with
 * the sheet's path. That path is what later lets a whole sheet's frames be removed together.
 */
#include "engine/SpriteFrame.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createObject<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return false;
    texture_ = texture;
    rect_ = rect;
    return true;
}

// Compares which texture object is used, not its pixels.
bool SpriteFrame::isSameAs(const SpriteFrame& other) const {
    return texture_.get() == other.texture_.get() && rect_ == other.rect_;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    std::string error;
    ValueMap sheet = FileUtils::getInstance().getValueMapFromFile(plist, &error);
    // An unreadable sheet and an empty one both arrive here as an empty map; the error text tells
    // them apart.
    if (sheet.empty()) {
        ENG_LOG_WARN("sprite sheet \"%s\" can't be read: %s", plist.c_str(),
                     error.empty() ? "empty" : error.c_str());
        return;
    }
    std::string picture = textureFile;
    // A picture passed by the caller wins over the one the sheet names.
    if (picture.empty()) {
        auto found = sheet.find("texture");
        if (found != sheet.end())
            picture = found->second.asString();
    }
    Texture2D* texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        ENG_LOG_WARN("sprite sheet \"%s\": no frames added without its picture", plist.c_str());
        return;
    }
    const ValueMap& frames = sheet["frames"].asValueMap();
    for (const auto& [name, value] : frames) {
        const ValueMap& r = value.asValueMap();
        // A missing key reads as -1, which the check below rejects for a position as well as for a
        // size.
        auto read = [&r](const char* key) {
            auto found = r.find(key);
            return found == r.end() ? -1.f : found->second.asFloat();
        };
        Rect rect(read("x"), read("y"), read("w"), read("h"));
        // The far edges may touch the picture's: in one 256 wide, x 224 with w 32 ends at 256 and
        // passes, while x 225 is refused.
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 ||
            rect.size.height <= 0 || rect.getMaxX() > texture->getPixelsWide() ||
            rect.getMaxY() > texture->getPixelsHigh()) {
            ENG_LOG_WARN(
                "sprite sheet \"%s\": frame \"%s\" has no valid rectangle inside its picture",
                plist.c_str(), name.c_str());
            // One bad frame is skipped and the rest of the sheet is still added.
            continue;
        }
        // A name already in the cache gets the new frame and the new sheet, so removing the
        // earlier sheet no longer removes it.
        frames_[name] = Entry{SpriteFrame::createWithTexture(texture, rect), plist};
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // The path is compared as text, so it must be spelled as it was when the sheet was added.
        if (it->second.sheet == plist) {
            // Erasing invalidates the iterator; the loop goes on from the one erase returns.
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // No sheet is recorded, so removing a sheet by its path leaves this frame in place.
    frames_[name] = Entry{frame, std::string()};
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

// Logs a warning for an unknown name; hasSpriteFrame asks without one.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        ENG_LOG_WARN("sprite frame \"%s\" is not in the frame cache", name.c_str());
        return nullptr;
    }
    return found->second.frame.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
}

}  // namespace eng
