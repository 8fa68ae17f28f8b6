// The colour layer's fill. Its colour and opacity touch only the fill, never its children.
#include "engine/Layer.h"
#include "engine/Renderer.h"

namespace eng {

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    renderer.drawSolidRect(Rect(0, 0, size.width, size.height), toWorld,
                           Color4B(getColor(), getOpacity()));
}

}  // namespace eng
