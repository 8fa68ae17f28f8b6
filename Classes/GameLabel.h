// GameLabel: a line of text in the game's font, the label every screen writes its texts with.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/Types.h"

namespace GameLabel {

constexpr const char* kFont = "fonts/lanobePOP.otf";

// A label of `text` at `size` in `color`, standing on `anchor`. Null when the font can't be
// loaded; the caller adds and places it.
eng::Label* create(const std::string& text, float size, const eng::Color3B& color,
                   const eng::Vec2& anchor = eng::anchor::Middle);

}  // namespace GameLabel
