#pragma once

#include <cstdint>
#include <vector>

// An image's MIP levels: each half the size of the one before (rounded
// down, at least one texel) down to 1 by 1, each texel the box average of
// the texels of the level before that it covers, so that an area's average
// is the same at every level. Levels of every way of reading images are made
// so, whatever their texels' type and number of channels.

struct MipLevelSize {
    int width;
    int height;
};

// The sizes of every level, the full-size image first.
std::vector<MipLevelSize> MipLevelSizes(int width, int height);

// Writes the level of size toSize made from the one before it, of size
// fromSize; texels of the given number of channels, top row first. Integer
// values are rounded to the nearest.
template <typename Value>
void AverageMipLevel(const Value* from, MipLevelSize fromSize, Value* to, MipLevelSize toSize,
                     int channels);

// The same for the rows [first, end) of the level, from a band of the level
// before that starts at its row fromFirstRow and holds every row these
// average (up to MipSourceRowEnd(end - 1)); for levels made as their
// level before arrives, a band at a time.
template <typename Value>
void AverageMipRows(const Value* from, int fromFirstRow, MipLevelSize fromSize, Value* to,
                    MipLevelSize toSize, int first, int end, int channels);
// The row after the last row of the level before that row of the next
// level averages; its first is at most two rows before that.
int MipSourceRowEnd(int row, MipLevelSize fromSize, MipLevelSize toSize);

extern template void AverageMipLevel(const std::uint8_t*, MipLevelSize, std::uint8_t*, MipLevelSize,
                                     int);
extern template void AverageMipLevel(const std::uint16_t*, MipLevelSize, std::uint16_t*,
                                     MipLevelSize, int);
extern template void AverageMipLevel(const float*, MipLevelSize, float*, MipLevelSize, int);
extern template void AverageMipRows(const std::uint8_t*, int, MipLevelSize, std::uint8_t*,
                                    MipLevelSize, int, int, int);
extern template void AverageMipRows(const std::uint16_t*, int, MipLevelSize, std::uint16_t*,
                                    MipLevelSize, int, int, int);
extern template void AverageMipRows(const float*, int, MipLevelSize, float*, MipLevelSize, int, int,
                                    int);
