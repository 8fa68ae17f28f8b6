// Image: decoded pixels in memory, RGBA with 8 bits per channel, rows from the top.
// Decoding takes PNG and JPEG bytes (SDL2_image); saving picks PNG or JPEG by the file name's
// extension (".png", ".jpg", ".jpeg", any case) unless told the format. PNG keeps the alpha
// channel; JPEG has none, so it stores the colour channels alone. Failures return false; the reason
// goes to `error` when one is given, else to the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {

enum class ImageFormat { ByExtension, Png, Jpeg };

class Image {
public:
    Image() = default;

    // --- Filling --------------------------------------------------------------------------------
    // Decodes PNG or JPEG bytes; false (the image left empty) when they are not a picture.
    // With `maxPixels` above 0, bytes that are not PNG or JPEG, or whose header declares more
    // pixels than that, are refused before anything is decoded.
    bool initWithImageData(const unsigned char* data, size_t size, std::string* error = nullptr,
                           size_t maxPixels = 0);
    // Reads and decodes a file (asset-relative or absolute).
    bool initWithImageFile(const std::string& path, std::string* error = nullptr);
    // Takes `width` x `height` RGBA pixels, rows from the top. A blank picture when `rgba` is null.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    // --- Reading --------------------------------------------------------------------------------
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    // Pixel (x, y), y counted from the top. Transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);

    // --- Saving ---------------------------------------------------------------------------------
    // Writes PNG or JPEG to `path` (absolute, or relative to the writable directory), whole or
    // not at all. The format comes from the extension of `path` unless `format` names one (for
    // paths whose extension doesn't tell it, such as a name ending in a query string).
    // False when the extension is neither, the image is empty, or the write fails.
    bool saveToFile(const std::string& path, std::string* error = nullptr,
                    ImageFormat format = ImageFormat::ByExtension) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
