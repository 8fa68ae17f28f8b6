/*
 * Draws a picture stretched to the content size while its corners keep their size, by cutting it
 * into three columns and three rows. Each draw() computes both cuts afresh from the picture
 * rectangle, the cap insets and the content size, so changes to the insets or size need no further
 * call. When the caps do not fit, they shrink and the middle disappears.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect,
                                   const Rect& capInsets) {
    return createObject<Scale9Sprite>(filename, rect, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return createObject<Scale9Sprite>(filename);
}

bool Scale9Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(anchor::Middle);
    return true;
}

bool Scale9Sprite::init(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture || !init())
        return false;
    texture_ = texture;
    rect_ = rect;
    capInsets_ = capInsets;
    setContentSize(rect.size);
    return true;
}

bool Scale9Sprite::init(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture)
        return false;
    // The empty insets make draw() cut the picture into equal thirds.
    return init(filename,
                Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh())),
                Rect());
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
}

namespace {

// One axis of the cut: source spans (pixels) and target spans (points) of the three parts.
struct Axis {
    float source[3];
    float target[3];
};

// `before` and `after` are the caps; `length` the source length, `size` the content length.
Axis cutAxis(float length, float before, float after, float size) {
    before = std::clamp(before, 0.f, length);
    // The second cap is limited to what the first one leaves, so the middle source part cannot
    // become negative.
    after = std::clamp(after, 0.f, length - before);
    Axis axis{{before, length - before - after, after}, {before, 0.f, after}};
    float caps = before + after;
    // With a source of 30, caps of 10 and a size of 100, the targets are 10, 80 and 10. With a
    // size of 10, the caps are halved to 5 each and the middle stays 0.
    if (caps > size) {
        float shrink = caps > 0 ? size / caps : 0.f;
        axis.target[0] = before * shrink;
        axis.target[2] = after * shrink;
    } else {
        axis.target[1] = size - caps;
    }
    return axis;
}

}  // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    if (!texture_ || size.width <= 0 || size.height <= 0)
        return;
    Rect insets = capInsets_;
    // One empty side is enough to replace the insets on both axes; a picture 90 wide is then cut
    // at 30 and 60.
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        insets = Rect(rect_.size.width / 3, rect_.size.height / 3, rect_.size.width / 3,
                      rect_.size.height / 3);
    }
    Axis h =
        cutAxis(rect_.size.width, insets.origin.x, rect_.size.width - insets.getMaxX(), size.width);
    // Vertically the source counts from the top, the node from the bottom.
    Axis v = cutAxis(rect_.size.height, insets.origin.y, rect_.size.height - insets.getMaxY(),
                     size.height);
    Color4B color(getColor(), getOpacity());

    float sy = rect_.origin.y;
    // Rows run from the picture's top: sy grows down the source while top falls from the content
    // height towards 0.
    float top = size.height;
    for (int row = 0; row < 3; ++row) {
        float sh = v.source[row];
        float th = v.target[row];
        float sx = rect_.origin.x;
        float left = 0;
        for (int col = 0; col < 3; ++col) {
            float sw = h.source[col];
            float tw = h.target[col];
            // Parts without area are not drawn, but the positions below still advance past them,
            // which keeps the remaining parts in place.
            if (sw > 0 && sh > 0 && tw > 0 && th > 0) {
                renderer.drawTexture(*texture_, Rect(sx, sy, sw, sh), Rect(left, top - th, tw, th),
                                     toWorld, color);
            }
            sx += sw;
            left += tw;
        }
        sy += sh;
        top -= th;
    }
}

}  // namespace eng
