// Pictures made on the spot for tests: PNG files of a given size, written through the engine's
// own image saving.
#pragma once

#include <functional>
#include <string>

#include "engine/Types.h"

namespace testkit {

// Writes a `w` x `h` PNG at `path`; `pixel(x, y)` gives each pixel, y counted from the picture's
// top. False when the file can't be written.
bool writePicture(const std::string& path, int w, int h,
                  const std::function<eng::Color4B(int, int)>& pixel);
bool writeSolidPicture(const std::string& path, int w, int h, const eng::Color4B& color);

}  // namespace testkit
