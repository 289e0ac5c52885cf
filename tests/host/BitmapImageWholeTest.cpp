// The host that decodes whole images (the Windows builds' way of reading
// them): files it refuses, each named once with the reason.
#include "host/bitmaps/BitmapImage.h"
#include "tests/host/ImageFixtures.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// An uncompressed true-colour TGA header for an image of the given size,
// with no texels after it.
std::string tgaHeader(int width, int height) {
    std::string header(18, '\0');
    header[2] = 2; // uncompressed true colour
    header[12] = static_cast<char>(width & 0xFF);
    header[13] = static_cast<char>(width >> 8);
    header[14] = static_cast<char>(height & 0xFF);
    header[15] = static_cast<char>(height >> 8);
    header[16] = 24; // bits a texel
    return header;
}

TEST(BitmapImageWhole, FilesItCannotUseAreNamedOnceWithTheReason) {
    TempFolder folder;
    const std::string good = folder.path("good.png");
    ASSERT_TRUE(writeImage(good, 64, 64, 3, [](int x, int y, int) { return (x ^ y) / 63.0f; }));
    const std::string bytes = readBytes(good);
    ASSERT_FALSE(bytes.empty());

    struct Case {
        const char* name;
        std::string content;
        const char* reason; // part of the warning
    };
    const Case cases[] = {
        {"enormous.tga", tgaHeader(65535, 65535),
         "texels are more than the limit of 67108864 texels"},
        {"truncated.png", bytes.substr(0, bytes.size() / 2), "("},
        {"garbage.bmp", "BM not really a bitmap", "("},
    };
    for (const Case& c : cases) {
        const std::string file = folder.path(c.name);
        ASSERT_TRUE(writeBytes(file, c.content));
        ::testing::internal::CaptureStderr();
        BitmapImage image;
        image.Open(file);
        const AColor seen = image.Lookup(BitmapImage::Filter::Pyramidal, 1.0f,
                                         Point3(0.5f, 0.5f, 0.0f), Point3(), Point3());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(image.Readable()) << c.name;
        EXPECT_EQ(seen, AColor(0, 0, 0, 0)) << c.name;
        EXPECT_NE(err.find("\"" + file + "\" cannot be read ("), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(err.find("unknown error"), std::string::npos) << err;
    }

    const std::string missing = folder.path("missing.png");
    ::testing::internal::CaptureStderr();
    BitmapImage image;
    image.Open(missing);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("(No such file or directory)"),
              std::string::npos);
}

} // namespace
