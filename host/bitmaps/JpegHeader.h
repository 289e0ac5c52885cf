#pragma once

#include <cstddef>
#include <string>

// What the segments of a JPEG file before its image data say: the size its
// frame declares and the orientation its EXIF data (APP1 "Exif") records,
// read without decoding anything (an image library that opens a progressive
// JPEG decodes all of it before it tells its size),
// the tag that cameras and phones set, 1 to 8 (ImageOrientation.h). Where
// the file records no orientation, or its EXIF data is damaged, the
// orientation is 1; where it is no JPEG file or declares no frame, the size
// is 0 by 0. Nothing is read past the end of what is given.
struct JpegHeader {
    int orientation = 1;
    int width = 0;
    int height = 0;
};

JpegHeader ReadJpegHeader(const unsigned char* bytes, std::size_t size);
// The same, of a file's first bytes.
JpegHeader ReadJpegFileHeader(const std::string& path);
