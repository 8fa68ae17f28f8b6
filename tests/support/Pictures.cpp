/*
 * Fills an engine image pixel by pixel from a callback and saves it; a solid picture is the same
 * with a constant callback.
 */
#include "Pictures.h"

#include "engine/Image.h"

namespace testkit {

bool writePicture(const std::string& path, int w, int h,
                  const std::function<eng::Color4B(int, int)>& pixel) {
    eng::Image image;
    // No source pixels are given; the loops below set each one.
    image.initWithRawData(nullptr, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image.saveToFile(path);
}

bool writeSolidPicture(const std::string& path, int w, int h, const eng::Color4B& color) {
    return writePicture(path, w, h, [color](int, int) { return color; });
}

}  // namespace testkit
