#include "host/bitmaps/JpegHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kUpright = 1;
constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;
// EXIF lives in the segments before the image data; a segment is at most
// 64 KiB, and the first few hold it.
constexpr std::size_t kHeaderBytes = 256 * 1024;

// Reads numbers of either byte order from a span, refusing to pass its end.
class TiffBytes {
  public:
    TiffBytes(const unsigned char* bytes, std::size_t size, bool bigEndian)
        : bytes(bytes), size(size), bigEndian(bigEndian) {}

    bool u16(std::size_t at, unsigned& value) const {
        if (at > size || size - at < 2) {
            return false;
        }
        value = bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& value) const {
        unsigned high = 0;
        unsigned low = 0;
        if (!u16(at, bigEndian ? high : low) || !u16(at + 2, bigEndian ? low : high)) {
            return false;
        }
        value = (static_cast<std::uint32_t>(high) << 16) | low;
        return true;
    }

  private:
    const unsigned char* bytes;
    std::size_t size;
    bool bigEndian;
};

// The orientation tag of the first image directory of EXIF's TIFF data.
int orientationOfTiff(const unsigned char* tiff, std::size_t size) {
    if (size < 8) {
        return kUpright;
    }
    bool bigEndian = false;
    if (std::memcmp(tiff, "MM\0*", 4) == 0) {
        bigEndian = true;
    } else if (std::memcmp(tiff, "II*\0", 4) != 0) {
        return kUpright;
    }
    const TiffBytes read(tiff, size, bigEndian);
    std::uint32_t directory = 0;
    unsigned entries = 0;
    if (!read.u32(4, directory) || !read.u16(directory, entries)) {
        return kUpright;
    }
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
        unsigned tag = 0;
        unsigned type = 0;
        std::uint32_t count = 0;
        unsigned value = 0;
        if (!read.u16(entry, tag) || !read.u16(entry + 2, type) || !read.u32(entry + 4, count) ||
            !read.u16(entry + 8, value)) {
            return kUpright;
        }
        if (tag == kOrientationTag) {
            return type == kShortType && count == 1 && value >= 1 && value <= 8
                       ? static_cast<int>(value)
                       : kUpright;
        }
    }
    return kUpright;
}

// Start of frame markers: C0 to CF, but for C4 (Huffman tables), C8
// (reserved) and CC (arithmetic coding conditions).
bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

JpegHeader ReadJpegHeader(const unsigned char* bytes, std::size_t size) {
    JpegHeader header;
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return header;
    }
    std::size_t at = 2;
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // Start of the image data or its end: nothing of this after that.
        if (marker == 0xDA || marker == 0xD9) {
            break;
        }
        const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || size - (at + 2) < length) {
            break;
        }
        const unsigned char* segment = bytes + at + 4;
        const std::size_t segmentSize = length - 2;
        if (marker == 0xE1 && segmentSize >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0) {
            header.orientation = orientationOfTiff(segment + 6, segmentSize - 6);
        } else if (isStartOfFrame(marker) && segmentSize >= 5) {
            // Precision, then height and width.
            header.height = (segment[1] << 8) | segment[2];
            header.width = (segment[3] << 8) | segment[4];
        }
        at += 2 + length;
    }
    return header;
}

JpegHeader ReadJpegFileHeader(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return JpegHeader();
    }
    std::vector<unsigned char> header(2);
    std::size_t read = std::fread(header.data(), 1, header.size(), file);
    if (read == 2 && header[0] == 0xFF && header[1] == 0xD8) {
        header.resize(kHeaderBytes);
        read += std::fread(header.data() + 2, 1, header.size() - 2, file);
    }
    std::fclose(file);
    return ReadJpegHeader(header.data(), read);
}
