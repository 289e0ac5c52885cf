/*
 * Works out, row by row, which tile, joint or background each pixel of a picture shows and where
 * it lies on the scene's plane, without regard to the map. Each thread keeps its own GeometryPass,
 * whose top and bottom buffers are reused from one row to the next. Frames that are not
 * antialiased take one sample at each pixel's centre. Antialiased frames test each pixel's four
 * corners and, where the corners disagree, split the pixel into 16 subsamples grouped by what they
 * show.
 */
#include "tools/quiltra/render/PictureGeometry.h"

#include "tools/quiltra/scene/TileScene.h"

#include <utility>

namespace {
// Samples along each side of a pixel that holds an edge.
constexpr int kEdgeSamples = 4;
} // namespace

// Projects the scene's four corners into the picture; a corner the camera cannot place is left
// out.
GeometryPass::GeometryPass(const PictureFrame& f) : frame(f) {
    const float w = frame.scene->Width();
    const float h = frame.scene->Height();
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
        if (const auto corner = frame.camera->PictureOf(x, y)) {
            sceneCorners.push_back(*corner);
        }
    }
}

int GeometryPass::shownAt(float px, float py) const {
    const auto at = frame.camera->At(px, py);
    if (!at || !frame.scene->Contains(at->x, at->y)) {
        return kBackgroundShown;
    }
    const SceneTile* tile = frame.scene->TileAt(at->x, at->y);
    // The tile's index is its distance from the start of the scene's tile array; a point inside
    // the scene but on no tile is a joint.
    return tile ? static_cast<int>(tile - frame.scene->Tiles().data()) : kJointShown;
}

bool GeometryPass::holdsASceneCorner(int x, int y) const {
    for (const PicturePoint& corner : sceneCorners) {
        // Edges count as inside, so a corner lying on a pixel boundary belongs to both pixels.
        if (corner.x >= static_cast<float>(x) && corner.x <= static_cast<float>(x + 1) &&
            corner.y >= static_cast<float>(y) && corner.y <= static_cast<float>(y + 1)) {
            return true;
        }
    }
    return false;
}

void GeometryPass::addSample(RowGeometry& row, int shown, float px, float py, float weight) const {
    GeometrySample sample;
    sample.shown = shown;
    sample.weight = weight;
    if (shown != kBackgroundShown) {
        // A point of a tile or a joint is shaded where the camera sees it.
        if (const auto at = frame.camera->At(px, py)) {
            sample.at = *at;
        } else {
            // Where the camera cannot place the shaded point, the sample counts as background.
            sample.shown = kBackgroundShown;
        }
    }
    row.samples.push_back(sample);
}

void GeometryPass::addEdgeSamples(RowGeometry& row, int x, int y) const {
    struct Part {
        int shown;
        int count;
        float px, py; // summed
    };
    Part parts[kEdgeSamples * kEdgeSamples];
    int partCount = 0;
    for (int j = 0; j < kEdgeSamples; ++j) {
        for (int i = 0; i < kEdgeSamples; ++i) {
            // Subsample centres sit at 0.125, 0.375, 0.625 and 0.875 of the way across the pixel.
            const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kEdgeSamples;
            const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kEdgeSamples;
            const int shown = shownAt(px, py);
            int p = 0;
            // There are at most 16 parts, so a linear search is enough.
            while (p < partCount && parts[p].shown != shown) {
                ++p;
            }
            if (p == partCount) {
                parts[partCount++] = {shown, 0, 0.0f, 0.0f};
            }
            ++parts[p].count;
            parts[p].px += px;
            parts[p].py += py;
        }
    }
    for (int p = 0; p < partCount; ++p) {
        const float count = static_cast<float>(parts[p].count);
        // The weight is the part's share of the 16 subsamples: 12 on one tile give 0.75, so a
        // pixel's weights sum to 1.
        addSample(row, parts[p].shown, parts[p].px / count, parts[p].py / count,
                  count / (kEdgeSamples * kEdgeSamples));
    }
}

void GeometryPass::Row(int y, RowGeometry& row) {
    const int width = frame.width;
    // firsts ends with one entry past the last pixel, width + 1 entries in all, so each pixel's
    // samples end where the next entry begins.
    row.firsts.clear();
    row.samples.clear();
    if (!frame.antialiased) {
        for (int x = 0; x < width; ++x) {
            row.firsts.push_back(static_cast<int>(row.samples.size()));
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            addSample(row, shownAt(px, py), px, py, 1.0f);
        }
        row.firsts.push_back(static_cast<int>(row.samples.size()));
        return;
    }
    // Corners along the row's top and bottom edges, width + 1 of each, shared between neighbouring
    // pixels.
    top.resize(static_cast<std::size_t>(width) + 1);
    bottom.resize(top.size());
    for (int x = 0; x <= width; ++x) {
        top[static_cast<std::size_t>(x)] = shownAt(static_cast<float>(x), static_cast<float>(y));
        bottom[static_cast<std::size_t>(x)] =
            shownAt(static_cast<float>(x), static_cast<float>(y + 1));
    }
    for (int x = 0; x < width; ++x) {
        row.firsts.push_back(static_cast<int>(row.samples.size()));
        const auto i = static_cast<std::size_t>(x);
        const int shown = top[i];
        // A joint pixel is always subsampled. So is a background pixel that holds a scene corner,
        // since the scene can reach into such a pixel even when all four of its corners miss it.
        const bool whole = top[i + 1] == shown && bottom[i] == shown && bottom[i + 1] == shown &&
                           shown != kJointShown &&
                           !(shown == kBackgroundShown && holdsASceneCorner(x, y));
        if (whole) {
            addSample(row, shown, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1.0f);
        } else {
            addEdgeSamples(row, x, y);
        }
    }
    row.firsts.push_back(static_cast<int>(row.samples.size()));
}

void markTilesShown(const RowGeometry& row, std::vector<bool>& shown) {
    for (const GeometrySample& sample : row.samples) {
        if (sample.shown >= 0) {
            shown[static_cast<std::size_t>(sample.shown)] = true;
        }
    }
}
