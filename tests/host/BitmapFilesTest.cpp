// Image files as users bring them, whichever way the host reads images (these
// tests run in host_tests and host_stb_tests): photographs that record how
// the camera was held, damaged files, and files that declare more texels than
// the host takes.
#include "host/bitmaps/BitmapImage.h"
#include "host/bitmaps/BitmapLimits.h"
#include "host/bitmaps/BitmapTexture.h"
#include "iparamb2.h"
#include "tests/DeclaredPng.h"
#include "tests/host/ImageFixtures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <gtest/gtest.h>

namespace {

// A bitmap texture on a file, updated, without a footprint.
class Bitmap {
  public:
    explicit Bitmap(const std::string& file) : tex(new BitmapTexture()) {
        tex->GetParamBlock(0)->SetValue(BitmapTexture::kFileName, 0, file.c_str());
        Interval valid = FOREVER;
        tex->Update(0, valid);
    }
    ~Bitmap() { tex->DeleteMe(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    AColor at(float u, float v) {
        sc.at(u, v);
        return tex->EvalColor(sc);
    }

    BitmapTexture* tex;
    TexelContext sc;
};

int countLinesNaming(const std::string& text, const std::string& file) {
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines += line.find(file) != std::string::npos;
    }
    return lines;
}

bool near(const AColor& got, const AColor& want, float tolerance) {
    return std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
           std::fabs(got.b - want.b) <= tolerance && std::fabs(got.a - want.a) <= tolerance;
}

// The upright picture: 48 by 32 texels, red at the top left, green at the top
// right, blue at the bottom left, white at the bottom right.
const AColor kTopLeft(1, 0, 0, 1), kTopRight(0, 1, 0, 1), kBottomLeft(0, 0, 1, 1),
    kBottomRight(1, 1, 1, 1);

OIIO::ImageBuf uprightPicture() {
    OIIO::ImageBuf picture(OIIO::ImageSpec(48, 32, 3, OIIO::TypeDesc::UINT8));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const AColor& c =
                y < 16 ? (x < 24 ? kTopLeft : kTopRight) : (x < 24 ? kBottomLeft : kBottomRight);
            const float texel[3] = {c.r, c.g, c.b};
            picture.setpixel(x, y, texel);
        }
    }
    return picture;
}

// A camera stores the picture as its sensor saw it and records in the EXIF
// orientation tag how to turn it. Each case stores the upright picture turned
// the other way, so that the tag's turn brings it back, and is checked
// against the tag's definition (EXIF 2.3, tag 0x0112): the corners of the
// upright picture where the stored image's first row starts and ends.
TEST(BitmapFiles, PhotographsShowUprightWhateverOrientationTheyRecord) {
    using OIIO::ImageBuf;
    namespace algo = OIIO::ImageBufAlgo;
    struct Case {
        std::function<ImageBuf(const ImageBuf&)> stored;
        AColor firstRowStart; // where the first row and the first column meet
        AColor firstRowEnd;   // the first row's other end
    };
    const Case cases[9] = {
        {},
        // 1: the first row is the top, the first column the left side.
        {[](const ImageBuf& p) { return p; }, kTopLeft, kTopRight},
        // 2: top, right side.
        {[](const ImageBuf& p) { return algo::flop(p); }, kTopRight, kTopLeft},
        // 3: bottom, right side.
        {[](const ImageBuf& p) { return algo::rotate180(p); }, kBottomRight, kBottomLeft},
        // 4: bottom, left side.
        {[](const ImageBuf& p) { return algo::flip(p); }, kBottomLeft, kBottomRight},
        // 5: the first row is the left side, the first column the top.
        {[](const ImageBuf& p) { return algo::transpose(p); }, kTopLeft, kBottomLeft},
        // 6: right side, top.
        {[](const ImageBuf& p) { return algo::rotate270(p); }, kTopRight, kBottomRight},
        // 7: right side, bottom.
        {[](const ImageBuf& p) { return algo::rotate180(algo::transpose(p)); }, kBottomRight,
         kTopRight},
        // 8: left side, bottom.
        {[](const ImageBuf& p) { return algo::rotate90(p); }, kBottomLeft, kTopLeft},
    };
    TempFolder folder;
    const ImageBuf upright = uprightPicture();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Case& c = cases[orientation];
        ImageBuf photograph = c.stored(upright);
        const auto storedTexel = [&photograph](int x) {
            float t[3];
            photograph.getpixel(x, 0, t);
            return AColor(t[0], t[1], t[2], 1.0f);
        };
        ASSERT_EQ(storedTexel(0), c.firstRowStart) << orientation;
        ASSERT_EQ(storedTexel(photograph.spec().width - 1), c.firstRowEnd) << orientation;
        photograph.specmod().attribute("Orientation", orientation);
        const std::string file = folder.path("phone-" + std::to_string(orientation) + ".jpg");
        ASSERT_TRUE(photograph.write(file)) << photograph.geterror();

        int width = 0;
        int height = 0;
        ASSERT_TRUE(BitmapImage::ReadSize(file, width, height)) << orientation;
        EXPECT_EQ(width, 48) << "orientation " << orientation;
        EXPECT_EQ(height, 32) << "orientation " << orientation;

        // Quadrants' centres, v running up; a JPEG's colours come back close.
        Bitmap bitmap(file);
        EXPECT_TRUE(near(bitmap.at(0.25f, 0.75f), kTopLeft, 0.08f))
            << "orientation " << orientation;
        EXPECT_TRUE(near(bitmap.at(0.75f, 0.75f), kTopRight, 0.08f))
            << "orientation " << orientation;
        EXPECT_TRUE(near(bitmap.at(0.25f, 0.25f), kBottomLeft, 0.08f))
            << "orientation " << orientation;
        EXPECT_TRUE(near(bitmap.at(0.75f, 0.25f), kBottomRight, 0.08f))
            << "orientation " << orientation;
    }
}

// A noisy picture, so that its compressed data runs long and a cut leaves
// most of it out.
OIIO::ImageBuf noise(int size) {
    OIIO::ImageBuf picture(OIIO::ImageSpec(size, size, 3, OIIO::TypeDesc::UINT8));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float texel[3];
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^
                                        (static_cast<std::uint32_t>(y) * 19349663u) ^
                                        (static_cast<std::uint32_t>(c) * 83492791u);
                texel[c] = static_cast<float>(h % 256u) / 255.0f;
            }
            picture.setpixel(x, y, texel);
        }
    }
    return picture;
}

// JPEG files cut short, as an interrupted download or copy leaves them: some
// image libraries call such a file read, with the rest of the picture grey.
// The host names the file once, with the decoder's reason, and shows it as
// it shows a missing file. (A PNG cut short makes its decoder fail outright:
// BitmapImageWhole's and the tool's tests have one.)
TEST(BitmapFiles, ADamagedImageIsNamedOnceAndShowsAsAMissingOne) {
    TempFolder folder;
    const OIIO::ImageBuf picture = noise(256);
    struct Case {
        const char* name;
        const char* progressive;
        double keep; // of the file's bytes
    };
    const Case cases[] = {
        {"cut.jpg", "0", 0.6},
        {"cut-progressive.jpg", "1", 0.6},
        {"cut-just-before-its-end.jpg", "0", 0.98},
    };
    for (const Case& c : cases) {
        const std::string whole = folder.path(std::string("whole-") + c.name);
        OIIO::ImageBuf written = picture;
        written.specmod().attribute("jpeg:progressive", c.progressive[0] == '1' ? 1 : 0);
        ASSERT_TRUE(written.write(whole)) << written.geterror();
        const std::string bytes = readBytes(whole);
        const std::string file = folder.path(c.name);
        ASSERT_TRUE(writeBytes(
            file,
            bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.keep))));

        ::testing::internal::CaptureStderr();
        {
            Bitmap first(file);
            Bitmap second(file);
            for (int s = 0; s < 20; ++s) {
                EXPECT_EQ(first.at(s / 20.0f, 0.9f), AColor(0, 0, 0, 0)) << c.name;
                EXPECT_EQ(second.at(0.5f, s / 20.0f), AColor(0, 0, 0, 0)) << c.name;
            }
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        // What the codecs print themselves is the application's to keep
        // from the user; the host's line names the file.
        EXPECT_EQ(countLinesNaming(err, file), 1) << c.name << ": " << err;
        EXPECT_NE(err.find("\"" + file + "\" cannot be read ("), std::string::npos) << err;
        EXPECT_EQ(err.find("unknown error"), std::string::npos) << err;
        EXPECT_EQ(err.find("()"), std::string::npos) << "a reason is given: " << err;
    }
}

// One line naming the file, its size and the limit; shown as a missing
// file. The limit is the same on every build, and an application may raise
// it: the same kind of file a little over the limit is then decoded (and
// found damaged).
TEST(BitmapFiles, AnImageOverTheTexelLimitIsRefusedFromItsHeader) {
    ASSERT_EQ(BitmapTexelLimit(), 8192LL * 8192LL);
    TempFolder folder;
    const std::string huge = folder.path("huge.png");
    ASSERT_TRUE(writeBytes(huge, pngDeclaring(40000, 40000)));
    ::testing::internal::CaptureStderr();
    {
        Bitmap bitmap(huge);
        EXPECT_EQ(bitmap.at(0.5f, 0.5f), AColor(0, 0, 0, 0));
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLinesNaming(err, huge), 1) << err;
    EXPECT_NE(err.find("\"" + huge + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("40000 by 40000 texels are more than the limit of 67108864 texels"),
              std::string::npos)
        << err;

    const std::string over = folder.path("just-over.png");
    ASSERT_TRUE(writeBytes(over, pngDeclaring(8193, 8192)));
    SetBitmapTexelLimit(8193LL * 8192LL);
    ::testing::internal::CaptureStderr();
    {
        Bitmap bitmap(over);
        EXPECT_EQ(bitmap.at(0.5f, 0.5f), AColor(0, 0, 0, 0));
    }
    err = ::testing::internal::GetCapturedStderr();
    SetBitmapTexelLimit(kDefaultBitmapTexelLimit);
    EXPECT_EQ(err.find("limit"), std::string::npos) << "decoded, and found damaged: " << err;
    EXPECT_NE(err.find("\"" + over + "\" cannot be read ("), std::string::npos) << err;
}

} // namespace
