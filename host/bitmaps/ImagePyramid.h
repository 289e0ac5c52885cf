#pragma once

#include "acolor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An image with its MIP levels, each half the size of the one before
// (rounded down, at least one texel) down to 1 by 1 (MipLevels.h), and the
// filtered lookups of the host's bitmap texture. Texels are RGBA, top row
// first; images of eight bits a channel keep bytes, others floats.
//
// Coordinates s and t run right across and down the image, 0 to 1 across it,
// and wrap in both directions; texel centres lie at (i + 0.5) / size. A
// footprint is the change of s and t across one pixel along x and along y.
// Lookups may run on any number of threads at once.
class ImagePyramid {
  public:
    // width * height * 4 values, RGBA, top row first.
    ImagePyramid(int width, int height, std::vector<std::uint8_t> rgba);
    ImagePyramid(int width, int height, std::vector<float> rgba);

    int Width() const { return levels.front().width; }
    int Height() const { return levels.front().height; }
    int Levels() const { return static_cast<int>(levels.size()); }
    // The texel in column x (from the left) and row y (from the top) of a
    // level, 0 being the full-size image.
    AColor Texel(int level, int x, int y) const;

    // The full-size image's texel under (s, t), unfiltered.
    AColor Closest(float s, float t) const;
    // Bilinear in the two levels whose texels come nearest the footprint's
    // larger side, blended by where its width lies between them.
    AColor Trilinear(float s, float t, float dsdx, float dtdx, float dsdy, float dtdy) const;
    // Bilinear-trilinear probes spread along the footprint's longer side at
    // the level of its shorter one, averaged: a long thin footprint stays
    // long and thin instead of blurring to its length all round.
    AColor Anisotropic(float s, float t, float dsdx, float dtdx, float dsdy, float dtdy) const;

    // At most this many probes; a footprint more elongated than that is
    // filtered as if its shorter side were its longer side over this.
    static constexpr int kMaxProbes = 16;

  private:
    struct Level {
        int width;
        int height;
        std::size_t offset; // of its first texel's first value
    };

    template <typename Value>
    void makeLevels(int width, int height, std::vector<Value>& texels);
    void fetch(const Level& level, int x, int y, float out[4]) const;
    void bilinear(const Level& level, float s, float t, float out[4]) const;
    AColor atLevelOfDetail(float s, float t, float lod) const;
    // The length of a footprint's side in texels of the full-size image.
    float texelsAlong(float ds, float dt) const;
    // Level of detail of a footprint side's length in full-size texels.
    float levelOfDetail(float texels) const;

    std::vector<Level> levels;
    std::vector<std::uint8_t> bytes; // the texels of byte images
    std::vector<float> floats;       // or those of float images
};
