/*
 * Writes a TIFF of tiles. The constructor opens the full-size image, WriteRows takes its rows in
 * order a band at a time and writes each band as a row of tiles, and Finish writes the smaller
 * levels and closes the file. While bands arrive, each row of the next level is averaged into
 * level as soon as every row it covers has come, through a window that carries the last rows of
 * each band to the next. In Finish, each later level is made whole from the one before, with level
 * and spare taking turns. Once any step fails, failed stays set.
 */
#include "host/bitmaps/PreparedImageWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Rows of the full-size image kept from one band to the next: a row of the
// next level averages up to three.
constexpr int kCarriedRows = 2;

// The byte buffers hold texels of the spec's type, and this views them as that type.
template <typename Value>
void average(const unsigned char* from, int fromFirstRow, MipLevelSize fromSize, unsigned char* to,
             MipLevelSize toSize, int first, int end, int channels) {
    AverageMipRows(reinterpret_cast<const Value*>(from), fromFirstRow, fromSize,
                   reinterpret_cast<Value*>(to), toSize, first, end, channels);
}

} // namespace

PreparedImageWriter::PreparedImageWriter(const std::string& path, const OIIO::ImageSpec& full,
                                         const std::string& key,
                                         std::vector<unsigned char>& levelBuffer,
                                         std::vector<unsigned char>& spareBuffer)
    : path(path), spec(full), out(OIIO::ImageOutput::create("tiff")),
      sizes(MipLevelSizes(full.width, full.height)), texelBytes(full.pixel_bytes()),
      level(levelBuffer), spare(spareBuffer) {
    spec.x = spec.y = 0;
    spec.full_x = spec.full_y = 0;
    spec.full_width = spec.width;
    spec.full_height = spec.height;
    spec.tile_width = kTileSize;
    spec.tile_height = kTileSize;
    spec.attribute("compression", "none");
    spec.attribute("ImageDescription", key);
    // A texture's levels are the TIFF file's later images.
    spec.attribute("textureformat", "Plain Texture");
    tile.resize(static_cast<std::size_t>(kTileSize) * kTileSize * texelBytes);
    // A 1 by 1 image has no second level and nothing to average into.
    if (sizes.size() > 1) {
        level.resize(static_cast<std::size_t>(sizes[1].width) * sizes[1].height * texelBytes);
    }
    // A failure to create the writer or to open the file is kept in failed, which every later call
    // checks first.
    failed = !out || !openLevel(0);
}

std::string PreparedImageWriter::Error() const {
    return out ? out->geterror() : OIIO::geterror();
}

bool PreparedImageWriter::openLevel(std::size_t index) {
    if (index == 0) {
        return out->open(path, spec);
    }
    OIIO::ImageSpec levelSpec = spec;
    levelSpec.width = levelSpec.full_width = sizes[index].width;
    levelSpec.height = levelSpec.full_height = sizes[index].height;
    const bool opened = out->open(path, levelSpec, OIIO::ImageOutput::AppendSubimage);
    // The library complains of the empty EXIF data of each image it appends,
    // and appends it all the same.
    out->geterror();
    return opened;
}

bool PreparedImageWriter::writeBand(const unsigned char* rows, MipLevelSize size, int y,
                                    int count) {
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * texelBytes;
    for (int tx = 0; tx < size.width; tx += kTileSize) {
        const int columns = std::min(kTileSize, size.width - tx);
        // A tile that crosses the right or bottom edge is zeroed first, so its padding holds zeros
        // rather than the texels of the tile before; a width of 100 leaves a second tile of 36
        // columns.
        if (columns < kTileSize || count < kTileSize) {
            std::fill(tile.begin(), tile.end(), 0);
        }
        for (int r = 0; r < count; ++r) {
            std::memcpy(&tile[static_cast<std::size_t>(r) * kTileSize * texelBytes],
                        rows + r * rowBytes + tx * texelBytes,
                        static_cast<std::size_t>(columns) * texelBytes);
        }
        // Tiles are written at (tx, y), so y must fall on a tile row; bands of kTileSize rows keep
        // it there.
        if (!out->write_tile(tx, y, 0, spec.format, tile.data())) {
            return false;
        }
    }
    return true;
}

void PreparedImageWriter::averageNextLevel(const unsigned char* from, int fromFirstRow, int end) {
    const int channels = spec.nchannels;
    // Any type other than eight or sixteen bits is taken as float.
    if (spec.format == OIIO::TypeDesc::UINT8) {
        average<std::uint8_t>(from, fromFirstRow, sizes[0], level.data(), sizes[1], nextLevelRows,
                              end, channels);
    } else if (spec.format == OIIO::TypeDesc::UINT16) {
        average<std::uint16_t>(from, fromFirstRow, sizes[0], level.data(), sizes[1], nextLevelRows,
                               end, channels);
    } else {
        average<float>(from, fromFirstRow, sizes[0], level.data(), sizes[1], nextLevelRows, end,
                       channels);
    }
    nextLevelRows = end;
}

bool PreparedImageWriter::WriteRows(const unsigned char* rows, int count) {
    if (failed || count <= 0) {
        return !failed;
    }
    failed = !writeBand(rows, sizes[0], rowsWritten, count);
    const int first = rowsWritten;
    rowsWritten += count;
    if (failed || sizes.size() == 1) {
        return !failed;
    }
    // The rows carried from the band before, then this band's.
    const std::size_t rowBytes = static_cast<std::size_t>(sizes[0].width) * texelBytes;
    // The rows of the window that come before this band's first row, at most kCarriedRows of them,
    // and none before the first band.
    const int carried = first - windowFirstRow;
    window.resize(static_cast<std::size_t>(carried + count) * rowBytes);
    std::memcpy(window.data() + carried * rowBytes, rows, count * rowBytes);
    int end = nextLevelRows;
    // A next-level row is made once every row it covers has come. With a full height of 130 and a
    // next level of 65, the first 64 rows make rows 0 to 31; row 32 waits for rows 64 and 65, the
    // second band makes rows up to 63, and the last two rows make row 64.
    while (end < sizes[1].height && MipSourceRowEnd(end, sizes[0], sizes[1]) <= rowsWritten) {
        ++end;
    }
    averageNextLevel(window.data(), windowFirstRow, end);
    // A row not yet made has a span ending past the rows written, and a span holds at most three
    // rows, so the span starts no more than two rows back: those two rows are all the next band
    // needs.
    const int keep = std::min(kCarriedRows, carried + count);
    std::memmove(window.data(), window.data() + (carried + count - keep) * rowBytes,
                 keep * rowBytes);
    window.resize(keep * rowBytes);
    windowFirstRow = rowsWritten - keep;
    return true;
}

bool PreparedImageWriter::Finish() {
    // Finish needs every full-size row; otherwise it writes nothing more.
    if (failed || rowsWritten != sizes[0].height) {
        return false;
    }
    for (std::size_t l = 1; l < sizes.size(); ++l) {
        const MipLevelSize size = sizes[l];
        if (!openLevel(l)) {
            return false;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(size.width) * texelBytes;
        for (int y = 0; y < size.height; y += kTileSize) {
            if (!writeBand(level.data() + y * rowBytes, size, y,
                           std::min(kTileSize, size.height - y))) {
                return false;
            }
        }
        // The next level goes into spare and then the buffers swap, so level always holds the
        // level to write next.
        if (l + 1 < sizes.size()) {
            const MipLevelSize next = sizes[l + 1];
            spare.resize(static_cast<std::size_t>(next.width) * next.height * texelBytes);
            const int channels = spec.nchannels;
            if (spec.format == OIIO::TypeDesc::UINT8) {
                average<std::uint8_t>(level.data(), 0, size, spare.data(), next, 0, next.height,
                                      channels);
            } else if (spec.format == OIIO::TypeDesc::UINT16) {
                average<std::uint16_t>(level.data(), 0, size, spare.data(), next, 0, next.height,
                                       channels);
            } else {
                average<float>(level.data(), 0, size, spare.data(), next, 0, next.height, channels);
            }
            level.swap(spare);
        }
    }
    return out->close();
}
