/*
 * Shows a rectangle of a texture, or a plain coloured rectangle when it has no texture. The
 * factories taking a file, frame or texture go through makeSprite, and their init calls all end in
 * initWithTexture with a rectangle, which sets the texture, the source rectangle and the content
 * size together. Later changes go through setTextureRect whenever the shown part changes, and draw
 * stretches that part over the current content size.
 */
#include "engine/Sprite.h"

#include <new>

#include "engine/Renderer.h"

namespace eng {

namespace {

// create -> init -> autorelease, for the factories whose init has its own name.
template <class Init>
Sprite* makeSprite(Init init) {
    // The nothrow form gives null when memory runs out; both failures then meet at the delete
    // below, which accepts null.
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// The texture must not be null; callers check it first.
Rect wholePicture(const Texture2D* texture) {
    return Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                static_cast<float>(texture->getPixelsHigh()));
}

}  // namespace

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(anchor::Middle);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    return initWithTexture(TextureCache::getInstance().addImage(filename));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance().addImage(filename), rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect());
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return texture && initWithTexture(texture, wholePicture(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // The texture is checked before the node is set up, and the qualified call runs this class's
    // init even if a subclass has its own.
    if (!texture || !Sprite::init())
        return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

// Swapping one texture for another keeps the source rectangle and size: a sprite showing 32x32 at
// (64, 0) shows the same part of the new picture. Only a sprite without a texture takes the whole
// picture.
void Sprite::setTexture(Texture2D* texture) {
    // Must be read before the assignment below overwrites it.
    bool hadTexture = texture_.get() != nullptr;
    texture_ = texture;
    if (texture && !hadTexture)
        setTextureRect(wholePicture(texture));
}

// Unlike the pointer overload this one selects the whole picture each time, and a picture that
// can't be loaded leaves the sprite as it was.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture)
        return;
    texture_ = texture;
    setTextureRect(wholePicture(texture));
}

// Replaces any content size set earlier: a 64x32 rectangle makes the sprite 64x32.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// Makes a new frame on each call, so compare with isFrameDisplayed rather than by pointer.
SpriteFrame* Sprite::getSpriteFrame() const {
    return texture_ ? SpriteFrame::createWithTexture(texture_.get(), rect_) : nullptr;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    Rect dest(0, 0, size.width, size.height);
    Color4B color(getColor(), getOpacity());
    if (texture_) {
        // Checked apart from the content size, which may have been set separately: a 32x32 part
        // with a 64x64 size is drawn at double scale.
        if (rect_.size.width <= 0 || rect_.size.height <= 0)
            return;
        renderer.drawTexture(*texture_, rect_, dest, toWorld, color, flippedX_, flippedY_);
    } else {
        renderer.drawSolidRect(dest, toWorld, color);
    }
}

}  // namespace eng
