#pragma once

#include <cstddef>

// How a file's stored texels are turned to show the image upright: the
// orientation that photographs record (the EXIF tag, 1 to 8), applied as
// image viewers apply it. 1 is upright already; 2 to 4 mirror or turn the
// image half round; 5 to 8 turn it a quarter round, mirrored or not, so that
// its width and height trade places. Any other value counts as 1.
class ImageOrientation {
  public:
    explicit ImageOrientation(int exifValue);

    int Value() const { return value; }
    bool IsUpright() const { return value == 1; }
    // Whether the upright image's width is the stored image's height.
    bool SwapsSides() const { return value >= 5; }

    // Writes to upright the texels of stored (width by height as stored, top
    // row first, texelBytes bytes each) as the image shows upright; the two
    // must not overlap.
    void Apply(const unsigned char* stored, int width, int height, std::size_t texelBytes,
               unsigned char* upright) const;

  private:
    int value;
};
