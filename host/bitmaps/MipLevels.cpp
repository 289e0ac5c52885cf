#include "host/bitmaps/MipLevels.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

// The texels [first, last) of a level that average into texel i of the next.
std::pair<int, int> sourceSpan(int i, int size, int nextSize) {
    const long long first = static_cast<long long>(i) * size / nextSize;
    const long long last = static_cast<long long>(i + 1) * size / nextSize;
    return {static_cast<int>(first), static_cast<int>(last)};
}

template <typename Value>
using Sum = std::conditional_t<std::is_integral<Value>::value, unsigned long long, double>;

template <typename Value>
Value average(Sum<Value> sum, Sum<Value> count) {
    if constexpr (std::is_integral<Value>::value) {
        return static_cast<Value>((sum + count / 2) / count);
    } else {
        return static_cast<Value>(sum / count);
    }
}

// Every texel the mean of two by two: the common case, kept to a tight loop.
template <typename Value, int Channels>
void halve(const Value* from, int fromWidth, Value* to, MipLevelSize toSize, int channels) {
    const int n = Channels > 0 ? Channels : channels;
    const std::size_t fromRow = static_cast<std::size_t>(fromWidth) * n;
    for (int y = 0; y < toSize.height; ++y) {
        const Value* top = from + 2 * static_cast<std::size_t>(y) * fromRow;
        const Value* bottom = top + fromRow;
        Value* out = to + static_cast<std::size_t>(y) * toSize.width * n;
        for (int x = 0; x < toSize.width; ++x) {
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

template <typename Value>
void AverageMipLevel(const Value* from, MipLevelSize fromSize, Value* to, MipLevelSize toSize,
                     int channels) {
    if (fromSize.width == 2 * toSize.width && fromSize.height == 2 * toSize.height) {
        switch (channels) {
        case 3:
            return halve<Value, 3>(from, fromSize.width, to, toSize, channels);
        case 4:
            return halve<Value, 4>(from, fromSize.width, to, toSize, channels);
        default:
            return halve<Value, 0>(from, fromSize.width, to, toSize, channels);
        }
    }
    // An odd side: each texel covers two or three of the level before.
    std::vector<Sum<Value>> sum(static_cast<std::size_t>(channels));
    for (int y = 0; y < toSize.height; ++y) {
        const auto rows = sourceSpan(y, fromSize.height, toSize.height);
        for (int x = 0; x < toSize.width; ++x) {
            const auto columns = sourceSpan(x, fromSize.width, toSize.width);
            std::fill(sum.begin(), sum.end(), Sum<Value>(0));
            for (int sy = rows.first; sy < rows.second; ++sy) {
                const Value* texel =
                    from +
                    (static_cast<std::size_t>(sy) * fromSize.width + columns.first) * channels;
                for (int sx = columns.first; sx < columns.second; ++sx) {
                    for (int c = 0; c < channels; ++c) {
                        sum[static_cast<std::size_t>(c)] += *texel++;
                    }
                }
            }
            const auto count = static_cast<Sum<Value>>(rows.second - rows.first) *
                               static_cast<Sum<Value>>(columns.second - columns.first);
            Value* out = to + (static_cast<std::size_t>(y) * toSize.width + x) * channels;
            for (int c = 0; c < channels; ++c) {
                out[c] = average<Value>(sum[static_cast<std::size_t>(c)], count);
            }
        }
    }
}

template void AverageMipLevel(const std::uint8_t*, MipLevelSize, std::uint8_t*, MipLevelSize, int);
template void AverageMipLevel(const std::uint16_t*, MipLevelSize, std::uint16_t*, MipLevelSize,
                              int);
template void AverageMipLevel(const float*, MipLevelSize, float*, MipLevelSize, int);
