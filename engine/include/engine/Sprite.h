// Sprite: a node that shows a rectangle of a texture, tinted by its colour and faded by its
// opacity (its own only: children keep theirs). Anchor (0.5, 0.5) by default.
//
// Decisions a caller must know:
// - Factories yield null when the picture or frame is missing (one warning per name).
// - A sprite with a texture rectangle but no texture is a solid rectangle of its colour.
// - The content size is the texture rectangle's size; setTextureRect changes both.
// - setTexture(file) shows the whole new picture; a file that can't be loaded leaves the sprite
//   as it was. Textures come from the cache, so getTexture() pointers compare as picture
//   identity.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace eng {

class Sprite : public Node {
public:
    // --- Creation -------------------------------------------------------------------------------
    // No texture and an empty rectangle: draws nothing until given one.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // --- Picture --------------------------------------------------------------------------------
    Texture2D* getTexture() const { return texture_.get(); }
    // Keeps the texture rectangle (a sprite without texture takes the whole picture).
    virtual void setTexture(Texture2D* texture);
    // The whole picture of `filename`.
    void setTexture(const std::string& filename);
    // Pixels of the texture, y down from its top. Also sets the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    // --- Frames ---------------------------------------------------------------------------------
    // Texture and rectangle of `frame` (null is ignored).
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; a missing name leaves the sprite as it was.
    void setSpriteFrame(const std::string& name);
    // A frame of what the sprite shows now (texture and rectangle).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // --- Look -----------------------------------------------------------------------------------
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
