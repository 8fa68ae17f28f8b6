// SpriteFrame: a rectangle of a texture, and the cache of named frames from sprite sheets.
//
// Sheets are property lists of our own format (README, "Asset formats"): a texture path and a
// dictionary from frame name to its pixel rectangle. Frames retain their texture.
// A missing frame name yields null with a warning; a sheet or texture that can't be read adds
// nothing and logs why.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // The `rect` part (pixels, y down from the top) of the picture file `filename`; null when
    // the picture can't be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // Same texture and rectangle.
    bool isSameAs(const SpriteFrame& other) const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the sheet `plist`, cut from `textureFile` (or from the sheet's own
    // "texture" entry). A frame name already present is replaced.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist);
    // Removes the frames the sheet `plist` added (those not replaced since by another sheet).
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Null, with a warning, when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeAllSpriteFrames();

private:
    SpriteFrameCache() = default;
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet's path, empty for frames added one by one
    };
    std::unordered_map<std::string, Entry> frames_;
};

}  // namespace eng
