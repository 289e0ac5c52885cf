// The prepared copy as it is written: its full-size image a band of rows at
// a time, its smaller levels made as the rows arrive, read back as the image
// library reads any tiled file with MIP levels.
#include "host/bitmaps/PreparedImageWriter.h"

#include "tests/host/ImageFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

namespace {

// A level as the test works it out: each texel of the next level the
// average of the box of texels of the one before that it covers, the box's
// sides from i * size / next to (i + 1) * size / next, integers rounded to
// the nearest.
struct Level {
    // Texels are stored row by row with channels interleaved, so at() finds channel c of texel (x,
    // y) at (y * width + x) * channels + c; for a 150-wide, 3-channel level, texel (2, 1) channel
    // 0 is at index 456.
    int width, height, channels;
    std::vector<double> texels;
    double at(int x, int y, int c) const {
        return texels[(static_cast<std::size_t>(y) * width + x) * channels + c];
    }
};

// Each side is halved by integer division but never below 1, so the 1-wide column stays 1 wide
// while only its height shrinks; each level is built from the one before it, never from the full
// image.
Level halved(const Level& from, bool integers) {
    Level to{std::max(1, from.width / 2), std::max(1, from.height / 2), from.channels, {}};
    for (int y = 0; y < to.height; ++y) {
        for (int x = 0; x < to.width; ++x) {
            for (int c = 0; c < to.channels; ++c) {
                double sum = 0.0;
                int count = 0;
                // Box bounds come from integer division, so with height 193 going to 96, row 0
                // covers rows 0 and 1 (0 to 193 / 96 = 2), while row 95 covers rows 190 to 192 (95
                // * 193 / 96 = 190 up to 193): boxes of two or three rows.
                for (int sy = y * from.height / to.height; sy < (y + 1) * from.height / to.height;
                     ++sy) {
                    for (int sx = x * from.width / to.width; sx < (x + 1) * from.width / to.width;
                         ++sx) {
                        sum += from.at(sx, sy, c);
                        ++count;
                    }
                }
                // The count is never zero: the source side is at least the target side, so
                // consecutive bounds differ by at least one row and one column.
                const double mean = sum / count;
                // Integer levels are rounded half up, as an integer file must store them; float
                // levels keep the exact mean.
                to.texels.push_back(integers ? std::floor(mean + 0.5) : mean);
            }
        }
    }
    return to;
}

TEST(PreparedImageWriter, EveryLevelIsTheBoxAverageOfTheOneBeforeWhateverTheBands) {
    struct Case {
        int width, height, channels;
        OIIO::TypeDesc type;
    };
    // Each case is written in calls of at most kTileSize rows, with the last call taking the
    // remainder, so the cases cover bands that split boxes, bands that divide the height, one long
    // column, and fewer rows than a band.
    const Case cases[] = {
        {150, 193, 3, OIIO::TypeDesc::UINT8}, // odd: boxes of three rows across bands
        {130, 128, 4, OIIO::TypeDesc::UINT8}, // whole bands
        {1, 200, 1, OIIO::TypeDesc::FLOAT},   // a column
        {97, 3, 2, OIIO::TypeDesc::UINT16},   // less than a band
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        const bool integers = c.type != OIIO::TypeDesc::FLOAT;
        // The largest value of the type: read back as FLOAT, integer texels come out divided by
        // it, so 255 in a UINT8 file reads as 1.0.
        const double top = c.type == OIIO::TypeDesc::UINT8    ? 255.0
                           : c.type == OIIO::TypeDesc::UINT16 ? 65535.0
                                                              : 1.0;
        Level full{c.width, c.height, c.channels, {}};
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                for (int ch = 0; ch < c.channels; ++ch) {
                    // XOR of the three products gives every texel and channel its own value; h %
                    // 1000 / 999 maps it into 0 to 1, in steps of 1/999.
                    const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^
                                            (static_cast<std::uint32_t>(y) * 19349663u) ^
                                            (static_cast<std::uint32_t>(ch) * 83492791u);
                    const double v = (h % 1000u) / 999.0;
                    full.texels.push_back(integers ? std::floor(v * top) : v);
                }
            }
        }
        // The texels in the file's type.
        OIIO::ImageSpec spec(c.width, c.height, c.channels, c.type);
        // The raw buffer is filled in the file's own type and native byte order, matching the spec
        // the writer is given.
        std::vector<unsigned char> bytes(spec.image_bytes());
        for (std::size_t i = 0; i < full.texels.size(); ++i) {
            if (c.type == OIIO::TypeDesc::UINT8) {
                bytes[i] = static_cast<std::uint8_t>(full.texels[i]);
            } else if (c.type == OIIO::TypeDesc::UINT16) {
                reinterpret_cast<std::uint16_t*>(bytes.data())[i] =
                    static_cast<std::uint16_t>(full.texels[i]);
            } else {
                reinterpret_cast<float*>(bytes.data())[i] = static_cast<float>(full.texels[i]);
            }
        }

        const std::string path = folder.path(name + ".tif");
        // Both buffers are declared before the writer, so they outlive it within the iteration.
        std::vector<unsigned char> level;
        std::vector<unsigned char> spare;
        // The key string passed here is checked later as the file's ImageDescription.
        PreparedImageWriter writer(path, spec, "key of " + name, level, spare);
        const std::size_t rowBytes = spec.scanline_bytes();
        for (int y = 0; y < c.height; y += PreparedImageWriter::kTileSize) {
            // Each band starts y rows into the buffer, so its offset is y times the byte length of
            // a row.
            ASSERT_TRUE(writer.WriteRows(bytes.data() + y * rowBytes,
                                         std::min(PreparedImageWriter::kTileSize, c.height - y)));
        }
        // Finish is called only after all rows are written; Error() carries the message when it
        // fails.
        ASSERT_TRUE(writer.Finish()) << writer.Error();

        std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
        ASSERT_TRUE(in) << OIIO::geterror();
        EXPECT_EQ(in->spec().get_string_attribute("ImageDescription"), "key of " + name);
        EXPECT_EQ(in->spec().tile_width, PreparedImageWriter::kTileSize);
        Level want = full;
        int levels = 0;
        // seek_subimage fails past the last MIP level, which ends the loop if the file stops
        // early.
        for (; in->seek_subimage(0, levels); ++levels) {
            const OIIO::ImageSpec& got = in->spec();
            ASSERT_EQ(got.width, want.width) << name << " level " << levels;
            ASSERT_EQ(got.height, want.height) << name << " level " << levels;
            std::vector<float> texels(got.image_pixels() * got.nchannels);
            ASSERT_TRUE(
                in->read_image(0, levels, 0, got.nchannels, OIIO::TypeDesc::FLOAT, texels.data()));
            int wrong = 0;
            for (std::size_t i = 0; i < texels.size(); ++i) {
                const double expected = integers ? want.texels[i] / top : want.texels[i];
                // The bool adds 0 or 1, so wrong counts the texels off by more than 1e-6.
                wrong += std::abs(texels[i] - expected) > 1e-6;
            }
            EXPECT_EQ(wrong, 0) << name << " level " << levels;
            // The chain of levels ends at 1 by 1; halving again would give another 1 by 1 level.
            if (want.width == 1 && want.height == 1) {
                break;
            }
            want = halved(want, integers);
        }
        // Fails if the file ran out of levels before the expected chain reached one texel.
        EXPECT_EQ(want.width * want.height, 1) << name << ": every level down to one texel";
    }
}

} // namespace
