#pragma once

#include "host/bitmaps/MipLevels.h"

#include <memory>
#include <string>
#include <vector>

#include <OpenImageIO/imageio.h>

// Writes the prepared copy of an image (BitmapImageTiled.cpp): a TIFF file of
// tiles with the image's MIP levels (MipLevels.h) as its later images, each
// half the size of the one before, and a key in its description. The
// full-size image arrives a band of rows at a time, top first, and its next
// level is made as it arrives, so that it need never be held whole.
class PreparedImageWriter {
  public:
    static constexpr int kTileSize = 64;

    // spec: the full-size image (size, channels, type of eight bits, sixteen
    // bits or float, alpha). The writer keeps the smaller levels in the two
    // buffers, which it may grow, and leaves them to the caller for the next
    // image.
    PreparedImageWriter(const std::string& path, const OIIO::ImageSpec& spec,
                        const std::string& key, std::vector<unsigned char>& level,
                        std::vector<unsigned char>& spare);

    // The next count rows of the full-size image, kTileSize of them but for
    // the last band.
    bool WriteRows(const unsigned char* rows, int count);
    // Writes the smaller levels and closes the file, once every row came.
    bool Finish();
    // Why writing failed.
    std::string Error() const;

  private:
    bool writeBand(const unsigned char* rows, MipLevelSize size, int y, int count);
    bool openLevel(std::size_t index);
    void averageNextLevel(const unsigned char* from, int fromFirstRow, int end);

    std::string path;
    OIIO::ImageSpec spec;
    std::unique_ptr<OIIO::ImageOutput> out;
    std::vector<MipLevelSize> sizes;
    std::size_t texelBytes;
    std::vector<unsigned char>& level; // the next level, made as the rows arrive
    std::vector<unsigned char>& spare;
    std::vector<unsigned char> tile;
    // The last rows of the full-size image, which the next level's next row
    // may average with rows still to come.
    std::vector<unsigned char> window;
    int windowFirstRow = 0;
    int rowsWritten = 0;
    int nextLevelRows = 0; // rows of the next level made so far
    bool failed = false;
};
