#include "host/bitmaps/ImagePyramid.h"

#include "host/bitmaps/MipLevels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kChannels = 4;
constexpr float kByteScale = 1.0f / 255.0f;

// Where v falls within one turn of the wrap, 0 to just below 1; coordinates
// that are not numbers land at 0.
float wrapUnit(float v) {
    if (!std::isfinite(v)) {
        return 0.0f;
    }
    const float f = v - std::floor(v);
    return f < 1.0f ? f : 0.0f;
}

int wrapIndex(int i, int size) {
    return i < 0 ? i + size : i >= size ? i - size : i;
}

} // namespace

ImagePyramid::ImagePyramid(int width, int height, std::vector<std::uint8_t> rgba)
    : bytes(std::move(rgba)) {
    makeLevels(width, height, bytes);
}

ImagePyramid::ImagePyramid(int width, int height, std::vector<float> rgba)
    : floats(std::move(rgba)) {
    makeLevels(width, height, floats);
}

template <typename Value>
void ImagePyramid::makeLevels(int width, int height, std::vector<Value>& texels) {
    std::size_t offset = 0;
    for (const MipLevelSize& size : MipLevelSizes(width, height)) {
        levels.push_back({size.width, size.height, offset});
        offset += static_cast<std::size_t>(size.width) * size.height * kChannels;
    }
    texels.resize(offset);
    for (std::size_t l = 1; l < levels.size(); ++l) {
        const Level& from = levels[l - 1];
        const Level& to = levels[l];
        AverageMipLevel(&texels[from.offset], {from.width, from.height}, &texels[to.offset],
                        {to.width, to.height}, kChannels);
    }
}

void ImagePyramid::fetch(const Level& level, int x, int y, float out[4]) const {
    const std::size_t at =
        level.offset + (static_cast<std::size_t>(y) * level.width + x) * kChannels;
    if (bytes.empty()) {
        for (int c = 0; c < kChannels; ++c) {
            out[c] = floats[at + c];
        }
    } else {
        for (int c = 0; c < kChannels; ++c) {
            out[c] = static_cast<float>(bytes[at + c]) * kByteScale;
        }
    }
}

AColor ImagePyramid::Texel(int level, int x, int y) const {
    float t[4];
    fetch(levels[static_cast<std::size_t>(level)], x, y, t);
    return AColor(t[0], t[1], t[2], t[3]);
}

AColor ImagePyramid::Closest(float s, float t) const {
    const Level& level = levels.front();
    const int x = std::min(static_cast<int>(wrapUnit(s) * level.width), level.width - 1);
    const int y = std::min(static_cast<int>(wrapUnit(t) * level.height), level.height - 1);
    return Texel(0, x, y);
}

void ImagePyramid::bilinear(const Level& level, float s, float t, float out[4]) const {
    const float x = wrapUnit(s) * level.width - 0.5f;
    const float y = wrapUnit(t) * level.height - 0.5f;
    const float left = std::floor(x);
    const float top = std::floor(y);
    const float fx = x - left;
    const float fy = y - top;
    const int x0 = wrapIndex(static_cast<int>(left), level.width);
    const int y0 = wrapIndex(static_cast<int>(top), level.height);
    const int x1 = wrapIndex(x0 + 1, level.width);
    const int y1 = wrapIndex(y0 + 1, level.height);
    float a[4], b[4], c[4], d[4];
    fetch(level, x0, y0, a);
    fetch(level, x1, y0, b);
    fetch(level, x0, y1, c);
    fetch(level, x1, y1, d);
    for (int i = 0; i < kChannels; ++i) {
        const float upper = a[i] + (b[i] - a[i]) * fx;
        const float lower = c[i] + (d[i] - c[i]) * fx;
        out[i] = upper + (lower - upper) * fy;
    }
}

float ImagePyramid::levelOfDetail(float texels) const {
    // Not a number or no wider than a texel: the full-size image.
    if (!(texels > 1.0f)) {
        return 0.0f;
    }
    const float top = static_cast<float>(levels.size() - 1);
    const float lod = std::log2(texels);
    return lod < top ? lod : top;
}

AColor ImagePyramid::atLevelOfDetail(float s, float t, float lod) const {
    const int fine = static_cast<int>(lod);
    const float blend = lod - static_cast<float>(fine);
    float a[4];
    bilinear(levels[static_cast<std::size_t>(fine)], s, t, a);
    if (blend > 0.0f && fine + 1 < Levels()) {
        float b[4];
        bilinear(levels[static_cast<std::size_t>(fine + 1)], s, t, b);
        for (int i = 0; i < kChannels; ++i) {
            a[i] += (b[i] - a[i]) * blend;
        }
    }
    return AColor(a[0], a[1], a[2], a[3]);
}

float ImagePyramid::texelsAlong(float ds, float dt) const {
    return std::hypot(ds * static_cast<float>(Width()), dt * static_cast<float>(Height()));
}

AColor ImagePyramid::Trilinear(float s, float t, float dsdx, float dtdx, float dsdy,
                               float dtdy) const {
    const float larger = std::max(texelsAlong(dsdx, dtdx), texelsAlong(dsdy, dtdy));
    return atLevelOfDetail(s, t, levelOfDetail(larger));
}

AColor ImagePyramid::Anisotropic(float s, float t, float dsdx, float dtdx, float dsdy,
                                 float dtdy) const {
    const float alongX = texelsAlong(dsdx, dtdx);
    const float alongY = texelsAlong(dsdy, dtdy);
    const bool xIsLonger = alongX >= alongY;
    const float longer = xIsLonger ? alongX : alongY;
    float shorter = xIsLonger ? alongY : alongX;
    if (!(longer > 0.0f) || !std::isfinite(longer)) {
        return atLevelOfDetail(s, t, levelOfDetail(longer));
    }
    shorter = std::max(shorter, longer / kMaxProbes);
    const float ratio = std::ceil(longer / shorter);
    const int probes = ratio < kMaxProbes ? std::max(1, static_cast<int>(ratio)) : kMaxProbes;
    const float ds = xIsLonger ? dsdx : dsdy;
    const float dt = xIsLonger ? dtdx : dtdy;
    const float lod = levelOfDetail(shorter);
    AColor sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < probes; ++i) {
        const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(probes) - 0.5f;
        const AColor probe = atLevelOfDetail(s + ds * along, t + dt * along, lod);
        sum.r += probe.r;
        sum.g += probe.g;
        sum.b += probe.b;
        sum.a += probe.a;
    }
    const float share = 1.0f / static_cast<float>(probes);
    return AColor(sum.r * share, sum.g * share, sum.b * share, sum.a * share);
}
