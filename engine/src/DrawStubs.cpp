// Drawing of the engine's own node kinds. Headless builds draw nothing; the renderer replaces
// these bodies.
#include "engine/Layer.h"

namespace eng {

void LayerColor::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
