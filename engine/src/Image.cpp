/*
 * Turns encoded pictures into tightly packed RGBA pixels, four bytes each, and pixels back into
 * PNG or JPEG files. Loading goes through an optional check of the size the header declares, then
 * SDL_image's decoder, then a conversion to RGBA that is copied row by row into pixels_. Saving
 * lays a surface over the pixels without copying them, encodes it into a growing memory stream and
 * hands the finished bytes to FileUtils. A load resets the image before anything else, so one that
 * fails to decode leaves no old picture behind.
 */
#include "engine/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "SdlSupport.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

namespace {

// The extension without its dot, in lower case: "dir/Pic.PNG" gives "png". A dot before the last
// slash belongs to a directory, so "a.b/pic" gives "".
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters, because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// State behind the SDL_RWops callbacks below. The vector is borrowed and must outlive the stream.
// pos may lie past the end: a read there gives nothing, and a write fills the gap with zeros.
struct MemoryStream {
    std::vector<uint8_t>* out;
    size_t pos;
};

Sint64 memSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->pos)
                                          : static_cast<Sint64>(m->out->size());
    Sint64 target = base + offset;
    // SDL_SetError returns -1, which is what SDL expects of a failed seek; pos stays where it was.
    if (target < 0)
        return SDL_SetError("seek before start");
    m->pos = static_cast<size_t>(target);
    return target;
}

size_t memRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    if (size == 0 || m->pos >= m->out->size())
        return 0;
    // Whole items only. With 10 bytes left, a size of 4 and a count of 5, two items are copied,
    // pos moves on by 8 and the last 2 bytes stay unread.
    size_t n = std::min(count, (m->out->size() - m->pos) / size);
    std::memcpy(ptr, m->out->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

size_t memWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    size_t bytes = size * count;
    // Grows only when the write passes the end, so an encoder may seek back and patch earlier
    // bytes: 3 bytes written at 4 in a 10-byte vector leave its size at 10.
    if (m->pos + bytes > m->out->size())
        m->out->resize(m->pos + bytes);
    std::memcpy(m->out->data() + m->pos, ptr, bytes);
    m->pos += bytes;
    return count;
}

// Frees the stream record and the SDL_RWops, but not the vector, which still holds the output for
// its owner.
int memClose(SDL_RWops* rw) {
    delete static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    SDL_FreeRW(rw);
    return 0;
}

// Takes at most 4 bytes, the width of the result; the bytes 0x01 0x02 give 0x0102, or 258.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The size a PNG or JPEG header declares, without decoding; false when the bytes are neither or
// the header is cut short.
bool declaredSize(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width and
    // height (4 each), so the reads below stay in range.
    if (size >= 24 && std::memcmp(data, kPng, sizeof kPng) == 0 &&
        std::memcmp(data + 12, "IHDR", 4) == 0) {
        width = bigEndian(data + 16, 4);
        height = bigEndian(data + 20, 4);
        return true;
    }
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    // JPEG: walk the marker segments up to the first start-of-frame.
    size_t pos = 2;
    // Four bytes are the marker and its length field, the most that is read before the segment's
    // kind is known.
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return false;
        const unsigned char marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length field
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image or scan data before any frame
            return false;
        const size_t length = bigEndian(data + pos + 2, 2);
        // C0 to CF are start-of-frame markers except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length counts its own 2 bytes, 1 for precision and 2 each for height and width:
            // 7. The width ends at pos + 8, hence the 9.
            if (length < 7 || pos + 9 > size)
                return false;
            height = bigEndian(data + pos + 5, 2);
            width = bigEndian(data + pos + 7, 2);
            return true;
        }
        if (length < 2)
            return false;
        // The length includes itself but not the 2 marker bytes: a segment at 2 with length 16
        // leads to the next marker at 20.
        pos += 2 + length;
    }
    return false;
}

}  // namespace

// Asks SDL_image for both codecs once per process. A codec that can't be loaded is only warned
// about, and the attempt isn't repeated.
void ensureImageCodecs() {
    static const bool ready = [] {
        int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(wanted) & wanted) != wanted) {
            ENG_LOG_WARN("image codecs: %s", IMG_GetError());
        }
        return true;
    }();
    (void)ready;
}

// The surface borrows the image's pixels, so the image must outlive it and keep its size
// meanwhile. The const_cast is there because SDL takes a non-const pointer; writing through the
// surface would change a const image.
SurfacePtr surfaceOver(const Image& image) {
    if (image.isEmpty())
        return nullptr;
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.getData()), image.getWidth(), image.getHeight(), 32,
        image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32));
}

SDL_RWops* memoryWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = memSize;
    rw->seek = memSeek;
    rw->read = memRead;
    rw->write = memWrite;
    rw->close = memClose;
    // Starts at the end of the vector, so output is appended to what it already holds. Closing the
    // stream deletes this record.
    rw->hidden.unknown.data1 = new MemoryStream{&out, out.size()};
    return rw;
}

// Reports `message` through `error` when given, else to the log; always returns false.
static bool fail(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    } else {
        ENG_LOG_WARN("image: %s", message.c_str());
    }
    return false;
}

bool Image::initWithImageData(const unsigned char* data, size_t size, std::string* error,
                              size_t maxPixels) {
    *this = Image();
    if (!data || size == 0)
        return fail(error, "no bytes to decode");
    // A cap of 0 skips the header check, and with it the limit to PNG and JPEG. With a cap, an
    // oversized picture is refused before the decoder allocates its pixels.
    if (maxPixels > 0) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (!declaredSize(data, size, width, height))
            return fail(error, "not a PNG or JPEG picture");
        // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the cap.
        if (static_cast<uint64_t>(width) * height > maxPixels) {
            return fail(error, std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels is over the cap of " + std::to_string(maxPixels));
        }
    }
    ensureImageCodecs();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, whether or not decoding works.
    SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!decoded) {
        return fail(error, "can't decode " + std::to_string(size) + " bytes: " + IMG_GetError());
    }
    // Measured again on the result, since the decoder may not agree with the size read from the
    // header.
    if (maxPixels > 0 && static_cast<uint64_t>(decoded->w) * decoded->h > maxPixels)
        return fail(error, "the decoded picture is over the pixel cap");
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        return fail(error, std::string("can't convert pixels: ") + SDL_GetError());
    // Null pixels only set the size and a zeroed buffer, which the loop below fills.
    initWithRawData(nullptr, rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    // Row by row, because a surface's pitch may include padding: a row 3 pixels wide needs 12
    // bytes here but may take more there.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            pixels_.data() + static_cast<size_t>(y) * width_ * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(width_) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return true;
}

bool Image::initWithImageFile(const std::string& path, std::string* error) {
    *this = Image();
    std::vector<unsigned char> bytes;
    std::string why;
    if (!FileUtils::getInstance().readBytes(path, bytes, &why)) {
        return fail(error, "can't read \"" + path + "\": " + why);
    }
    // Giving the inner call a string keeps it from logging, so a failure is reported once, with
    // the path in front.
    if (!initWithImageData(bytes.data(), bytes.size(), &why)) {
        return fail(error, "\"" + path + "\": " + why);
    }
    return true;
}

// rgba must hold width x height x 4 bytes; null gives transparent black. A size of zero or less
// empties the image and returns false.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        *this = Image();
        return false;
    }
    width_ = width;
    height_ = height;
    size_t bytes = static_cast<size_t>(width) * height * 4;
    if (rgba) {
        pixels_.assign(rgba, rgba + bytes);
    } else {
        pixels_.assign(bytes, 0);
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color4B(0, 0, 0, 0);
    // Rows lie end to end without padding: in an image 10 wide, pixel (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// A position outside the image is ignored, as getPixel() answers transparent black for it.
void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool Image::saveToFile(const std::string& path, std::string* error, ImageFormat format) const {
    std::string full = path;
    if (full.empty() || full[0] != '/')
        full = FileUtils::getInstance().getWritablePath() + path;
    // Only ByExtension looks at the name; a format given outright wins, so Png with "a.dat" still
    // writes a PNG.
    if (format == ImageFormat::ByExtension) {
        std::string ext = lowerExtension(full);
        if (ext == "png")
            format = ImageFormat::Png;
        else if (ext == "jpg" || ext == "jpeg")
            format = ImageFormat::Jpeg;
    }
    bool png = format == ImageFormat::Png;
    if (format == ImageFormat::ByExtension) {
        return fail(error, "can't save \"" + full + "\": the extension is neither png nor jpg");
    }
    SurfacePtr surface = surfaceOver(*this);
    if (!surface)
        return fail(error, "can't save \"" + full + "\": the image is empty");
    ensureImageCodecs();
    std::vector<uint8_t> encoded;
    SDL_RWops* rw = memoryWriter(encoded);
    int rc = -1;
    if (rw) {
        // The 1 closes the stream after encoding, and the bytes stay in encoded. JPEG is written
        // at quality 90.
        rc = png ? IMG_SavePNG_RW(surface.get(), rw, 1) : IMG_SaveJPG_RW(surface.get(), rw, 1, 90);
    }
    // rc is still -1 when no stream could be made, so that case ends here as well.
    if (rc != 0 || encoded.empty()) {
        return fail(error, "can't encode \"" + full + "\": " + IMG_GetError());
    }
    std::string why;
    // Reached only with a complete encoding, so a failed encode never touches the file at that
    // path.
    if (!FileUtils::getInstance().writeFileAtomic(full, encoded.data(), encoded.size(), &why)) {
        return fail(error, "can't write \"" + full + "\": " + why);
    }
    return true;
}

}  // namespace eng
