/*
 * Keeps the process-wide texel limit in an atomic, so it can be set and read from any thread, and
 * words why a size is refused.
 */
#include "host/bitmaps/BitmapLimits.h"

#include <atomic>

namespace {
std::atomic<long long> texelLimit{kDefaultBitmapTexelLimit};
} // namespace

void SetBitmapTexelLimit(long long texels) {
    texelLimit = texels;
}

long long BitmapTexelLimit() {
    return texelLimit;
}

std::string ImageSizeRefusal(long long width, long long height) {
    if (width < 1 || height < 1) {
        return "it declares " + std::to_string(width) + " by " + std::to_string(height) + " texels";
    }
    // With the default limit, 8193 by 8192 is refused, because 8193 exceeds 67108864 / 8192 =
    // 8192.
    const long long limit = BitmapTexelLimit();
    // Compared by division, since the product of two large sides overflows.
    if (width > limit / height) {
        return "its " + std::to_string(width) + " by " + std::to_string(height) +
               " texels are more than the limit of " + std::to_string(limit) + " texels";
    }
    return std::string();
}
