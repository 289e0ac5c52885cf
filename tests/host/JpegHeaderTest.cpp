// The JPEG header as the host that decodes with stb_image reads it (stb reads
// neither EXIF nor sizes it refuses): the orientation cameras record and the
// frame's size, from headers well made and damaged.
#include "host/bitmaps/JpegHeader.h"

#include "tests/host/ImageFixtures.h"

#include <cstdint>
#include <string>

#include <OpenImageIO/imagebuf.h>
#include <gtest/gtest.h>

namespace {

// Two bytes of v, the high byte first when big is set; for example, u16(0x1234, true) gives 12 34.
// Bits above 16 are dropped by the char casts.
std::string u16(unsigned v, bool big) {
    return big ? std::string{static_cast<char>(v >> 8), static_cast<char>(v)}
               : std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// Built from two u16 halves in the chosen order; for example, 0x00010002 little-endian gives 02 00
// 01 00.
std::string u32(std::uint32_t v, bool big) {
    return big ? u16(v >> 16, true) + u16(v & 0xFFFF, true)
               : u16(v & 0xFFFF, false) + u16(v >> 16, false);
}

// A marker segment: FF, the marker, then a big-endian length counting its own two bytes, so a
// 10-byte body gets length 12.
std::string segment(unsigned char marker, const std::string& body) {
    return std::string{'\xFF', static_cast<char>(marker)} + u16(body.size() + 2, true) + body;
}

// EXIF's TIFF data with one directory of the given entries (tag, type,
// count, value), in either byte order.
struct Entry {
    // A field holding the type code written into the entry, as TIFF numbers types; the reader
    // accepts orientation only as type 3.
    unsigned tag, type;
    std::uint32_t count;
    // Written as two bytes, then two zero bytes, so it fills the first half of the entry's four
    // value bytes.
    unsigned value;
};
// directory is the first directory's offset from the start of the TIFF data. Offsets past 8 are
// padded with zeros after the eight header bytes. Each entry takes 12 bytes, and no next-directory
// offset follows the entries.
std::string exif(bool big, const std::vector<Entry>& entries, std::uint32_t directory = 8) {
    // The byte order mark followed by 42 in the same order, as TIFF begins.
    std::string tiff = big ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    tiff += u32(directory, big) + std::string(directory - 8, '\0');
    tiff += u16(static_cast<unsigned>(entries.size()), big);
    for (const Entry& e : entries) {
        tiff += u16(e.tag, big) + u16(e.type, big) + u32(e.count, big) + u16(e.value, big) +
                std::string(2, '\0');
    }
    // An APP1 segment whose body starts with the Exif identifier and two zero bytes before the
    // TIFF data.
    return segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

// A start-of-frame segment with precision 8, then height before width, as JPEG stores them, then
// fixed component bytes.
std::string frame(unsigned width, unsigned height) {
    return segment(0xC0, std::string("\x08", 1) + u16(height, true) + u16(width, true) +
                             std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
}

// The start-of-image marker that every well-made case begins with.
const std::string kStart("\xFF\xD8", 2);
// Start of scan with a filler body; the "after the image data" case expects EXIF placed after it
// to be ignored.
const std::string kScan = segment(0xDA, std::string(10, '\x01'));

// Passes the string's bytes and length, so a cut string cannot be read past its end through the
// length.
JpegHeader headerOf(const std::string& bytes) {
    return ReadJpegHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(JpegHeader, OrientationAndSizeFromWellMadeAndDamagedHeaders) {
    // Orientation tag 0x0112 as one value of type 3, holding 6.
    const Entry six{0x0112, 3, 1, 6};
    struct Case {
        const char* what;
        std::string bytes;
        int orientation, width, height;
    };
    // An unrelated entry comes first, so the reader must step over it to find the orientation.
    const std::string wellMade = exif(false, {{0x010F, 2, 4, 0}, six});
    // Where no frame segment is present the size reads 0 by 0. Where the orientation is missing,
    // out of range, of type 4 or with count 2, it reads the default 1.
    const Case cases[] = {
        {"little-endian", kStart + wellMade + frame(640, 480) + kScan, 6, 640, 480},
        {"big-endian", kStart + exif(true, {six}) + frame(4000, 3000) + kScan, 6, 4000, 3000},
        {"directory further on", kStart + exif(true, {{0x0112, 3, 1, 8}}, 20) + kScan, 8, 0, 0},
        {"fill bytes between segments", kStart + "\xFF" + exif(false, {six}) + kScan, 6, 0, 0},
        {"no EXIF", kStart + frame(10, 20) + kScan, 1, 10, 20},
        {"no orientation tag", kStart + exif(false, {{0x010F, 2, 4, 0}}) + kScan, 1, 0, 0},
        {"a value out of range", kStart + exif(false, {{0x0112, 3, 1, 9}}) + kScan, 1, 0, 0},
        {"the wrong type", kStart + exif(false, {{0x0112, 4, 1, 6}}) + kScan, 1, 0, 0},
        {"two values", kStart + exif(false, {{0x0112, 3, 2, 6}}) + kScan, 1, 0, 0},
        {"after the image data", kStart + frame(8, 8) + kScan + wellMade, 1, 8, 8},
        {"a segment longer than the file", kStart + wellMade.substr(0, wellMade.size() - 3), 1, 0,
         0},
        {"a directory past the end",
         kStart + segment(0xE1, std::string("Exif\0\0II*\0", 10) + u32(60000, false)), 1, 0, 0},
        {"entries past the end",
         kStart + segment(0xE1, std::string("Exif\0\0II*\0", 10) + u32(8, false) + u16(500, false)),
         1, 0, 0},
        {"a broken byte order mark", kStart + segment(0xE1, std::string("Exif\0\0IM*\0", 10)), 1, 0,
         0},
        {"no JPEG at all", "\x89PNG\r\n\x1a\n" + wellMade, 1, 0, 0},
        {"nothing", "", 1, 0, 0},
    };
    for (const Case& c : cases) {
        const JpegHeader header = headerOf(c.bytes);
        EXPECT_EQ(header.orientation, c.orientation) << c.what;
        EXPECT_EQ(header.width, c.width) << c.what;
        EXPECT_EQ(header.height, c.height) << c.what;
    }
    // Every cut of a well-made header reads no further than the cut.
    const std::string whole = kStart + wellMade + frame(640, 480) + kScan;
    // Cuts run from empty to one byte short of the whole, and none may yield an orientation other
    // than the default or the true one.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        const JpegHeader header = headerOf(cut);
        EXPECT_TRUE(header.orientation == 1 || header.orientation == 6) << size;
    }
}

// Uses a file written by OpenImageIO's JPEG writer, so the reader is checked against a real
// encoder's layout and not only against hand-built segments.
TEST(JpegHeader, ReadsWhatTheImageLibraryWrites) {
    TempFolder folder;
    const std::string file = folder.path("phone.jpg");
    OIIO::ImageBuf picture(OIIO::ImageSpec(40, 30, 3, OIIO::TypeDesc::UINT8));
    picture.specmod().attribute("Orientation", 6);
    ASSERT_TRUE(picture.write(file));
    const JpegHeader header = ReadJpegFileHeader(file);
    EXPECT_EQ(header.orientation, 6);
    EXPECT_EQ(header.width, 40);
    EXPECT_EQ(header.height, 30);
    // A file that cannot be opened gives the default orientation.
    EXPECT_EQ(ReadJpegFileHeader(folder.path("missing.jpg")).orientation, 1);
}

} // namespace
