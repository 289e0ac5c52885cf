/*
 * Builds each MIP level by box-averaging the level before. MipLevelSizes lists the sizes.
 * AverageMipRows fills rows [first, end) of one level from a band of rows of the level before, and
 * AverageMipLevel is the case where the band is that whole level. When both sides exactly halve, a
 * tight two-by-two loop is used, fixed at compile time for three and four channels; otherwise each
 * texel sums the spans that sourceSpan gives across and down. Integer texels sum in 32 bits and
 * round to the nearest value; float texels sum in double.
 */
#include "host/bitmaps/MipLevels.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

// The texels [first, last) of a level that average into texel i of the next.
std::pair<int, int> sourceSpan(int i, int size, int nextSize) {
    // A span runs from floor(i * size / nextSize) to floor((i + 1) * size / nextSize), so
    // neighbouring spans meet and every texel counts once. The product is taken in long long so it
    // cannot overflow int. From size 5 to size 2: texel 0 gets [0, 2) and texel 1 gets [2, 5).
    const long long first = static_cast<long long>(i) * size / nextSize;
    const long long last = static_cast<long long>(i + 1) * size / nextSize;
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Sums of a few texels of eight or sixteen bits fit 32 bits, which the
// processor adds several at a time.
template <typename Value>
using Sum = std::conditional_t<std::is_integral<Value>::value, std::uint32_t, double>;

template <typename Value>
Value average(Sum<Value> sum, Sum<Value> count) {
    if constexpr (std::is_integral<Value>::value) {
        // Adding half the count first rounds to the nearest value, halves up: 5 over 4 gives (5 +
        // 2) / 4 = 1, and 6 over 4 gives 2.
        return static_cast<Value>((sum + count / 2) / count);
    } else {
        return static_cast<Value>(sum / count);
    }
}

// Every texel the mean of two by two: the common case, kept to a tight loop.
// Rows [first, end) of the next level; from holds the rows of the level
// before from its row 2 * first on.
template <typename Value, int Channels>
void halve(const Value* from, int fromWidth, Value* to, int toWidth, int first, int end,
           int channels) {
    // Channels of zero means the count is known only at run time.
    const int n = Channels > 0 ? Channels : channels;
    const std::size_t fromRow = static_cast<std::size_t>(fromWidth) * n;
    for (int y = first; y < end; ++y) {
        // Rows are relative to the band: output row y reads band rows 2 * (y - first) and the one
        // below it, while out indexes the whole next level.
        const Value* top = from + 2 * static_cast<std::size_t>(y - first) * fromRow;
        const Value* bottom = top + fromRow;
        Value* out = to + static_cast<std::size_t>(y) * toWidth * n;
        for (int x = 0; x < toWidth; ++x) {
            for (int c = 0; c < n; ++c) {
                const Sum<Value> sum =
                    static_cast<Sum<Value>>(top[c]) + top[n + c] + bottom[c] + bottom[n + c];
                out[c] = average<Value>(sum, 4);
            }
            top += 2 * n;
            bottom += 2 * n;
            out += n;
        }
    }
}

} // namespace

std::vector<MipLevelSize> MipLevelSizes(int width, int height) {
    std::vector<MipLevelSize> sizes{{width, height}};
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        sizes.push_back({width, height});
    }
    return sizes;
}

int MipSourceRowEnd(int row, MipLevelSize fromSize, MipLevelSize toSize) {
    return sourceSpan(row, fromSize.height, toSize.height).second;
}

template <typename Value>
void AverageMipRows(const Value* from, int fromFirstRow, MipLevelSize fromSize, Value* to,
                    MipLevelSize toSize, int first, int end, int channels) {
    // An empty range returns before any pointer is offset.
    if (first >= end) {
        return;
    }
    // Both sides even: 8 by 6 to 4 by 3 takes this path, while 5 by 4 to 2 by 2 does not.
    if (fromSize.width == 2 * toSize.width && fromSize.height == 2 * toSize.height) {
        const Value* rows =
            from + static_cast<std::size_t>(2 * first - fromFirstRow) * fromSize.width * channels;
        switch (channels) {
        case 3:
            return halve<Value, 3>(rows, fromSize.width, to, toSize.width, first, end, channels);
        case 4:
            return halve<Value, 4>(rows, fromSize.width, to, toSize.width, first, end, channels);
        default:
            return halve<Value, 0>(rows, fromSize.width, to, toSize.width, first, end, channels);
        }
    }
    // An odd side: each texel covers two or three of the level before.
    std::vector<Sum<Value>> sum(static_cast<std::size_t>(channels));
    for (int y = first; y < end; ++y) {
        const auto rows = sourceSpan(y, fromSize.height, toSize.height);
        for (int x = 0; x < toSize.width; ++x) {
            const auto columns = sourceSpan(x, fromSize.width, toSize.width);
            std::fill(sum.begin(), sum.end(), Sum<Value>(0));
            for (int sy = rows.first; sy < rows.second; ++sy) {
                // A span's texels in one row lie side by side, so the pointer walks them all; the
                // row is taken relative to the band's first row.
                const Value* texel =
                    from +
                    (static_cast<std::size_t>(sy - fromFirstRow) * fromSize.width + columns.first) *
                        channels;
                for (int sx = columns.first; sx < columns.second; ++sx) {
                    for (int c = 0; c < channels; ++c) {
                        sum[static_cast<std::size_t>(c)] += *texel++;
                    }
                }
            }
            // The texel's area in the level before: a span of three rows by two columns divides by
            // 6.
            const auto count = static_cast<Sum<Value>>(rows.second - rows.first) *
                               static_cast<Sum<Value>>(columns.second - columns.first);
            Value* out = to + (static_cast<std::size_t>(y) * toSize.width + x) * channels;
            for (int c = 0; c < channels; ++c) {
                out[c] = average<Value>(sum[static_cast<std::size_t>(c)], count);
            }
        }
    }
}

template <typename Value>
void AverageMipLevel(const Value* from, MipLevelSize fromSize, Value* to, MipLevelSize toSize,
                     int channels) {
    AverageMipRows(from, 0, fromSize, to, toSize, 0, toSize.height, channels);
}

// The types the header declares extern; only these link.
template void AverageMipLevel(const std::uint8_t*, MipLevelSize, std::uint8_t*, MipLevelSize, int);
template void AverageMipLevel(const std::uint16_t*, MipLevelSize, std::uint16_t*, MipLevelSize,
                              int);
template void AverageMipLevel(const float*, MipLevelSize, float*, MipLevelSize, int);
template void AverageMipRows(const std::uint8_t*, int, MipLevelSize, std::uint8_t*, MipLevelSize,
                             int, int, int);
template void AverageMipRows(const std::uint16_t*, int, MipLevelSize, std::uint16_t*, MipLevelSize,
                             int, int, int);
template void AverageMipRows(const float*, int, MipLevelSize, float*, MipLevelSize, int, int, int);
