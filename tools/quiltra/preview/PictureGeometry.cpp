/*
 * Works out, once per scene, camera and size, the samples each pixel is shaded at. RowSampler
 * builds one RowSamples per row on parallel threads. The rows are then joined in order into flat
 * arrays: firstSample gives each pixel's range of samples, centres holds what each pixel's centre
 * shows, and tilesShown records which tiles any sample lands on. Flat pictures get one centre
 * sample per pixel. Lit pictures get one sample where a pixel lies wholly on one thing, and
 * otherwise one per distinct thing on a 4 by 4 grid.
 */
#include "tools/quiltra/preview/PictureGeometry.h"

#include "tools/quiltra/preview/SharedWork.h"
#include "tools/quiltra/scene/TileScene.h"

#include <atomic>
#include <utility>

namespace {

// Samples along each side of a pixel that holds an edge.
constexpr int kEdgeSamples = 4;

// The samples of one row, built by one thread.
struct RowSamples {
    // counts and centres run parallel, one entry per pixel in order; samples holds each pixel's
    // samples back to back.
    std::vector<std::uint32_t> counts; // by pixel
    std::vector<ShownSample> samples;
    std::vector<int> centres;
};

class RowSampler {
  public:
    RowSampler(const TileScene& s, const PictureCamera& c, int w) : scene(s), camera(c), width(w) {
        const float sw = scene.Width();
        const float sh = scene.Height();
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {sw, 0.0f}, {0.0f, sh}, {sw, sh}}) {
            // Scene corners the camera cannot place in the picture are left out of sceneCorners.
            if (const auto corner = camera.PictureOf(x, y)) {
                sceneCorners.push_back(*corner);
            }
        }
    }

    RowSamples Flat(int y) const {
        RowSamples row;
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const int shown = ShownAt(px, py);
            add(row, shown, 1.0f, px, py);
            row.counts.push_back(1);
            row.centres.push_back(shown);
        }
        return row;
    }

    RowSamples Lit(int y) const {
        RowSamples row;
        // top and bottom hold what each pixel corner along the row's upper and lower edge shows.
        // There are width + 1 of each, so neighbouring pixels share corners instead of evaluating
        // them twice.
        std::vector<int> top(static_cast<std::size_t>(width) + 1), bottom(top.size());
        for (int x = 0; x <= width; ++x) {
            top[static_cast<std::size_t>(x)] =
                ShownAt(static_cast<float>(x), static_cast<float>(y));
            bottom[static_cast<std::size_t>(x)] =
                ShownAt(static_cast<float>(x), static_cast<float>(y + 1));
        }
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            const int shown = top[i];
            // Joint corners never make a pixel whole, so joints always get the 4 by 4 sampling.
            // The same goes for background containing a scene corner, where the scene's outline
            // cuts through the pixel.
            const bool whole = top[i + 1] == shown && bottom[i] == shown &&
                               bottom[i + 1] == shown && shown != kJointShown &&
                               !(shown == kBackgroundShown && holdsASceneCorner(x, y));
            const std::size_t before = row.samples.size();
            if (whole) {
                add(row, shown, 1.0f, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            } else {
                addEdge(row, x, y);
            }
            // The difference from before is how many samples this pixel added: 1 when whole, or 1
            // to 16 from addEdge.
            row.counts.push_back(static_cast<std::uint32_t>(row.samples.size() - before));
            // The centre is looked up on its own, so for edge pixels it may differ from every
            // corner.
            row.centres.push_back(
                ShownAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
        return row;
    }

  private:
    // Gives a tile index, kJointShown for a point inside the scene where TileAt finds no tile, or
    // kBackgroundShown when the camera misses or the point lies outside the scene.
    int ShownAt(float px, float py) const {
        const auto at = camera.At(px, py);
        if (!at || !scene.Contains(at->x, at->y)) {
            return kBackgroundShown;
        }
        const SceneTile* tile = scene.TileAt(at->x, at->y);
        // The index comes from pointer difference, so it relies on TileAt pointing into Tiles().
        return tile ? static_cast<int>(tile - scene.Tiles().data()) : kJointShown;
    }

    bool holdsASceneCorner(int x, int y) const {
        for (const PicturePoint& corner : sceneCorners) {
            if (corner.x >= static_cast<float>(x) && corner.x <= static_cast<float>(x + 1) &&
                corner.y >= static_cast<float>(y) && corner.y <= static_cast<float>(y + 1)) {
                return true;
            }
        }
        return false;
    }

    void add(RowSamples& row, int shown, float weight, float px, float py) const {
        ShownSample sample;
        sample.shown = shown;
        sample.weight = weight;
        // Only non-background samples get a position. If the camera cannot place the given point,
        // the sample is demoted to background.
        if (shown != kBackgroundShown) {
            if (const auto at = camera.At(px, py)) {
                sample.at = *at;
            } else {
                sample.shown = kBackgroundShown;
            }
        }
        row.samples.push_back(sample);
    }

    // Sampled kEdgeSamples by kEdgeSamples, each thing shown once at its
    // samples' centre.
    void addEdge(RowSamples& row, int x, int y) const {
        struct Part {
            int shown;
            int count;
            float px, py; // summed
        };
        // There can be at most 16 distinct things, one per grid point, so a fixed array is enough.
        Part parts[kEdgeSamples * kEdgeSamples];
        int partCount = 0;
        for (int j = 0; j < kEdgeSamples; ++j) {
            for (int i = 0; i < kEdgeSamples; ++i) {
                // Grid points sit at sub-pixel centres: with 4 per side the offsets are 0.125,
                // 0.375, 0.625 and 0.875.
                const float px =
                    static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kEdgeSamples;
                const float py =
                    static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kEdgeSamples;
                const int shown = ShownAt(px, py);
                int p = 0;
                // A linear search keeps the parts in order of first appearance, so the sample
                // order within a pixel is fixed.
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
            // Weight is the count over 16: for example, 12 points on a tile and 4 on a joint give
            // 0.75 and 0.25. Each part is shaded at the centroid of its points.
            add(row, parts[p].shown, count / (kEdgeSamples * kEdgeSamples), parts[p].px / count,
                parts[p].py / count);
        }
    }

    const TileScene& scene;
    const PictureCamera& camera;
    int width;
    std::vector<PicturePoint> sceneCorners;
};

} // namespace

PictureGeometry::PictureGeometry(const TileScene& scene, const PictureCamera& camera, bool isLit,
                                 int w, int h, int threadCount)
    : width(w), height(h), lit(isLit) {
    // Each row slot is written by exactly one thread, so the rows need no lock.
    std::vector<RowSamples> rows(static_cast<std::size_t>(height));
    std::atomic<int> nextRow{0};
    const RowSampler sampler(scene, camera, width);
    runSharedWork(threadCount, [&] {
        for (int y = nextRow++; y < height; y = nextRow++) {
            rows[static_cast<std::size_t>(y)] = lit ? sampler.Lit(y) : sampler.Flat(y);
        }
    });
    // One entry per pixel plus the closing offset.
    firstSample.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1);
    centres.reserve(firstSample.capacity());
    // Sized to the tile count so that sample.shown can index it directly.
    tilesShown.assign(scene.Tiles().size(), false);
    // next runs across all rows, so offsets are picture-wide. For example, pixels adding 1, 4 and
    // 1 samples get offsets 0, 1 and 5, and next ends at 6.
    std::uint32_t next = 0;
    for (RowSamples& row : rows) {
        for (const std::uint32_t count : row.counts) {
            firstSample.push_back(next);
            next += count;
        }
        for (const ShownSample& sample : row.samples) {
            if (sample.shown >= 0) {
                // Only tile indices count; joints, background and samples demoted by add are
                // skipped.
                tilesShown[static_cast<std::size_t>(sample.shown)] = true;
            }
        }
        samples.insert(samples.end(), row.samples.begin(), row.samples.end());
        centres.insert(centres.end(), row.centres.begin(), row.centres.end());
        // Each row is freed once copied, which lowers peak memory.
        row = RowSamples();
    }
    // The closing offset lets SamplesEnd work for the last pixel.
    firstSample.push_back(next);
}
