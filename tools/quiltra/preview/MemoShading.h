#pragma once

#include "tools/quiltra/preview/SubMapMemo.h"
#include "tools/quiltra/render/PictureShading.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// A picture's geometry kept between shadings: every row's samples, and
// where each row's start among all the picture's samples.
struct KeptGeometry {
    int width = 0;
    std::vector<RowGeometry> rows;
    std::vector<std::size_t> rowStarts;
    std::size_t sampleCount = 0;
};

// Shades the kept geometry as the render's shading pass shades it, on
// threadCount threads (the calling one among them), row by row, with each
// sample's sub-map results kept in memo (one per sample) from one shading
// to the next. Red, green and blue, top row first: the picture the render
// gives for the same settings. Between rows each thread asks stop; once it
// answers true the shading ends early and gives nothing.
std::optional<std::vector<float>> shadeKeptGeometry(const KeptGeometry& geometry,
                                                    const PictureShading& shading,
                                                    std::vector<SubMapMemo>& memo, int threadCount,
                                                    const std::function<bool()>& stop);
