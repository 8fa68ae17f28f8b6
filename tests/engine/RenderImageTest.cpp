// Image: decoding bytes, saving PNG and JPEG by extension or a given format, and the failures
// they report.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

using eng::Color4B;
using eng::FileUtils;
using eng::Image;

namespace {

class ImageTest : public ::testing::Test {
protected:
    // Reading and writing share one directory, so a file saved under a relative name can be read
    // back the same way.
    void SetUp() override {
        FileUtils::getInstance().setAssetRoot(dir.path());
        FileUtils::getInstance().setWritablePath(dir.path());
    }

    // A 4x3 picture with a different colour and alpha in every pixel.
    static Image pattern() {
        Image image;
        image.initWithRawData(nullptr, 4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The last pixel, (3, 2), has the lowest alpha, 255 - 20 * 11 = 35. Tests that ask
                // whether alpha survived read that one.
                image.setPixel(x, y,
                               Color4B(static_cast<uint8_t>(60 * x), static_cast<uint8_t>(80 * y),
                                       200, static_cast<uint8_t>(255 - 20 * (x + 4 * y))));
            }
        }
        return image;
    }

    // The result of the read is dropped, so callers that index into the bytes check their number
    // first.
    static std::vector<unsigned char> bytesOf(const std::string& path) {
        std::vector<unsigned char> bytes;
        FileUtils::getInstance().readBytes(path, bytes);
        return bytes;
    }

    testkit::TempDir dir;
};

TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
    Image original = pattern();
    ASSERT_TRUE(original.saveToFile(dir / "p.png"));

    std::vector<unsigned char> bytes = bytesOf(dir / "p.png");
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(decoded.getWidth(), 4);
    ASSERT_EQ(decoded.getHeight(), 3);
    // PNG loses nothing, so the pixels must be equal and not merely close, alpha included.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(decoded.getPixel(x, y), original.getPixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(ImageTest, JpegIsChosenByExtensionInAnyCase) {
    Image image;
    // One flat colour keeps the loss from JPEG small, which allows the narrow tolerance of 6
    // below.
    image.initWithRawData(nullptr, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, Color4B(200, 40, 40, 255));

    for (const char* name : {"a.jpg", "b.JPEG", "c.Jpg"}) {
        ASSERT_TRUE(image.saveToFile(dir / name)) << name;
        std::vector<unsigned char> bytes = bytesOf(dir / name);
        ASSERT_GE(bytes.size(), 3u) << name;
        // The JPEG start-of-image marker.
        EXPECT_EQ(bytes[0], 0xFF) << name;
        EXPECT_EQ(bytes[1], 0xD8) << name;
        Image back;
        ASSERT_TRUE(back.initWithImageData(bytes.data(), bytes.size())) << name;
        Color4B c = back.getPixel(8, 8);
        EXPECT_NEAR(c.r, 200, 6);
        EXPECT_NEAR(c.g, 40, 6);
        // JPEG stores no alpha, so decoding has to fill it in as opaque.
        EXPECT_EQ(c.a, 255);
    }
}

TEST_F(ImageTest, AGivenFormatOverridesTheExtension) {
    // The name says PNG while the bytes must be JPEG. The null stands for the error text, which
    // this test does not ask for.
    ASSERT_TRUE(pattern().saveToFile(dir / "j.png", nullptr, eng::ImageFormat::Jpeg));
    std::vector<unsigned char> jpeg = bytesOf(dir / "j.png");
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    // Here the name offers no usable extension, so only the given format can decide.
    const std::string hidden = dir / "p.jpg?v=2";
    ASSERT_TRUE(pattern().saveToFile(hidden, nullptr, eng::ImageFormat::Png));
    std::vector<unsigned char> png = bytesOf(hidden);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    // The pixel was saved with alpha 35; a JPEG would bring it back as 255.
    EXPECT_EQ(decoded.getPixel(3, 2), pattern().getPixel(3, 2));  // the alpha survived: PNG
}

TEST_F(ImageTest, RelativeSavePathsGoToTheWritableDirectory) {
    ASSERT_TRUE(pattern().saveToFile("rel.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "rel.png"));
}

TEST_F(ImageTest, FailedSavesAreReportedAndLeaveNoFile) {
    struct Case {
        const char* what;
        std::string path;
        bool empty;
    };
    // Each case has one reason to fail. The empty image gets a good folder and a known extension,
    // so nothing but its emptiness can be refused.
    const Case cases[] = {
        {"jpeg into a missing folder", dir / "missing/x.jpg", false},
        {"png into a missing folder", dir / "missing/x.png", false},
        {"unknown extension", dir / "x.bmp", false},
        {"no extension", dir / "x", false},
        {"empty image", dir / "e.jpg", true},
    };
    testkit::LogCapture log;
    for (const Case& c : cases) {
        Image image = c.empty ? Image() : pattern();
        std::string error;
        EXPECT_FALSE(image.saveToFile(c.path, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
    // The file system's refusals reach the log as well.
    EXPECT_EQ(log.count("write failed: cannot create " + (dir / "missing/"), eng::LogLevel::Warn),
              2u);
}

TEST_F(ImageTest, FailedSaveWithoutErrorTextIsLogged) {
    testkit::LogCapture log;
    // No place for the error text is passed, so the reason has to go to the log instead.
    EXPECT_FALSE(pattern().saveToFile(dir / "nowhere/shot.jpg"));
    EXPECT_TRUE(log.contains("shot.jpg", eng::LogLevel::Warn));
}

TEST_F(ImageTest, UndecodableBytesReportFailureAndLeaveTheImageEmpty) {
    // The comma operator saves first and then yields the bytes just written, which keeps the order
    // fixed within one initialiser.
    std::vector<unsigned char> png =
        (pattern().saveToFile(dir / "ok.png"), bytesOf(dir / "ok.png"));
    // Twenty bytes hold the PNG signature, the start of the header chunk and the width, but stop
    // before the height.
    std::vector<unsigned char> truncated(png.begin(), png.begin() + 20);
    std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    // libpng reports a cut file on stderr itself; the engine's answer is the error text.
    ::testing::internal::CaptureStderr();
    for (const std::vector<unsigned char>* bytes : {&truncated, &garbage}) {
        Image image;
        // The image starts with 2x2 pixels, so finding it empty afterwards proves that a failed
        // decode clears what was there.
        image.initWithRawData(nullptr, 2, 2);
        std::string error;
        EXPECT_FALSE(image.initWithImageData(bytes->data(), bytes->size(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.isEmpty());
    }
    ::testing::internal::GetCapturedStderr();
    testkit::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("absent.png"));
    EXPECT_TRUE(log.contains("image: no bytes to decode", eng::LogLevel::Warn));
    EXPECT_TRUE(log.contains("image: can't read \"absent.png\"", eng::LogLevel::Warn));
}

TEST_F(ImageTest, PixelCapRefusesLargerAndUnknownPicturesBeforeDecoding) {
    Image wide;
    wide.initWithRawData(nullptr, 40, 30);  // 1200 pixels
    ASSERT_TRUE(wide.saveToFile(dir / "w.png"));
    ASSERT_TRUE(wide.saveToFile(dir / "w.jpg"));
    struct Case {
        const char* name;
        size_t cap;
        bool decodes;
    };
    // The cap counts pixels and is inclusive: 40 x 30 = 1200 passes at 1200 and fails at 1199, for
    // both formats. A cap of 0 means no limit.
    const Case cases[] = {
        {"w.png", 1200, true},  {"w.png", 1199, false}, {"w.jpg", 1200, true},
        {"w.jpg", 1199, false}, {"w.png", 0, true},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = bytesOf(dir / c.name);
        Image image;
        std::string error;
        EXPECT_EQ(image.initWithImageData(bytes.data(), bytes.size(), &error, c.cap), c.decodes)
            << c.name << " cap " << c.cap << ": " << error;
        EXPECT_EQ(image.isEmpty(), !c.decodes) << c.name;
    }
    // A PNG header that claims a huge picture is refused without decoding it.
    std::vector<unsigned char> huge = bytesOf(dir / "w.png");
    // Byte 16 is the top byte of the width, after 8 bytes of signature, 4 of length and 4 of chunk
    // type. The width of 40 becomes more than two billion. The header's checksum no longer matches
    // either, so the error about the cap shows that the size is tested first.
    huge[16] = 0x7f;
    Image image;
    std::string error;
    EXPECT_FALSE(image.initWithImageData(huge.data(), huge.size(), &error, 1 << 20));
    EXPECT_NE(error.find("over the cap"), std::string::npos) << error;
    // With a cap set, the size must be known before decoding, so bytes that are neither PNG nor
    // JPEG are refused outright.
    const std::vector<unsigned char> other = {'B', 'M', 0, 0, 0, 0};
    EXPECT_FALSE(image.initWithImageData(other.data(), other.size(), &error, 1 << 20));
    EXPECT_EQ(error, "not a PNG or JPEG picture");
}

TEST_F(ImageTest, PixelsOutsideThePictureReadTransparentAndIgnoreWrites) {
    Image image = pattern();
    // One step outside each of the four sides. In a buffer stored row by row, an unchecked write
    // to (4, 0) would land on (0, 1).
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        EXPECT_EQ(image.getPixel(x, y), Color4B(0, 0, 0, 0));
        image.setPixel(x, y, Color4B(1, 2, 3, 4));
    }
    EXPECT_EQ(image.getPixel(3, 2), pattern().getPixel(3, 2));
}

}  // namespace
