// Scale9Sprite: a nine-slice frame. The source rectangle of a picture is cut by the cap insets
// into corners, edges and a centre; at any content size the corners keep their pixel size, the
// edges stretch along their length and the centre fills the rest. When the content is smaller
// than two corners, the corners shrink together so nothing overlaps.
//
// Cap insets are the centre part's rectangle inside the source rectangle (pixels, y down from
// its top); an empty one cuts the source into equal thirds. Children are placed in its content
// coordinates (lower-left corner (0, 0)). Tint and opacity are its own.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    // Null when the picture can't be loaded. Content size starts at the source rectangle's.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect,
                                const Rect& capInsets);
    // The whole picture, cut into thirds.
    static Scale9Sprite* create(const std::string& filename);
    bool init() override;
    bool init(const std::string& filename, const Rect& rect, const Rect& capInsets);
    bool init(const std::string& filename);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The source rectangle's size.
    Size getOriginalSize() const { return rect_.size; }
    // The same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    Rect capInsets_;
};

}  // namespace eng
