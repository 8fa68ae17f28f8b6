// The scene the desktop program shows until the game's own start-up scene exists: the room with
// the raised boy in his small form, talking every few seconds, so that a window or a shot shows
// what the game core draws today.
#pragma once

#include "engine/Layer.h"

namespace desktop {

eng::Scene* createPreviewScene();

}  // namespace desktop
