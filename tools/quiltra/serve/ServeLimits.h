#pragma once

#include <cstddef>

// What the editor takes from a request, at most; the README lists them.
struct ServeLimits {
    // The body of a request other than an upload: settings, a click.
    std::size_t bodyBytes = 1 << 20;
    // One uploaded image file.
    std::size_t uploadBytes = 64u << 20;
    // An uploaded image's declared size, read from its header before any of
    // it is decoded.
    int imageSide = 16384;
    long long imagePixels = 100'000'000;
    // Everything in the folder of uploads.
    unsigned long long uploadFolderBytes = 1ull << 30;
    // The picture of a preview, each way.
    int pictureSide = 2048;
    // Images in the map's table, and seeds on a sheet.
    std::size_t tableEntries = 1000;
    std::size_t sheetSeeds = 36;
};
