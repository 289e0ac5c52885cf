#include "tools/quiltra/render/SceneRenderer.h"

#include "host/Texmap.h"
#include "tools/quiltra/render/WorkerThreads.h"
#include "tools/quiltra/reports/ProgressBar.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Vectors.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The joints between tiles: a dark grey that no tint touches; beyond the
// scene's edges, where the picture's shape differs from the scene's, darker.
constexpr float kJoint = 0.12f;
constexpr float kBackground = 0.05f;
// Samples along each side of a pixel that holds an edge.
constexpr int kEdgeSamples = 4;

// What a point of the picture shows: a tile, by its index, or else:
constexpr int kJointShown = -1;
constexpr int kBackgroundShown = -2;

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// The work of one thread: its shading context and what it has found shown.
class PixelShader {
  public:
    PixelShader(const RenderJob& j, std::vector<std::atomic<bool>>& shown)
        : job(j), tilesShown(shown) {
        const float w = job.scene->Width();
        const float h = job.scene->Height();
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
            if (const auto corner = job.camera->PictureOf(x, y)) {
                sceneCorners.push_back(*corner);
            }
        }
    }

    // Whether a corner of the scene shows within pixel (x, y).
    bool HoldsASceneCorner(int x, int y) const {
        for (const PicturePoint& corner : sceneCorners) {
            if (corner.x >= static_cast<float>(x) && corner.x <= static_cast<float>(x + 1) &&
                corner.y >= static_cast<float>(y) && corner.y <= static_cast<float>(y + 1)) {
                return true;
            }
        }
        return false;
    }

    // What the picture's point shows.
    int ShownAt(float px, float py) const {
        const auto at = job.camera->At(px, py);
        if (!at || !job.scene->Contains(at->x, at->y)) {
            return kBackgroundShown;
        }
        const SceneTile* tile = job.scene->TileAt(at->x, at->y);
        return tile ? static_cast<int>(tile - job.scene->Tiles().data()) : kJointShown;
    }

    // The colour of what the picture's point shows, shaded there.
    Rgb Shade(int shown, float px, float py) {
        const auto at = shown == kBackgroundShown ? std::nullopt : job.camera->At(px, py);
        if (!at) {
            return {kBackground, kBackground, kBackground};
        }
        AColor colour(kJoint, kJoint, kJoint);
        Point3 perturbation;
        if (shown >= 0) {
            const auto index = static_cast<std::size_t>(shown);
            if (!tilesShown[index].load(std::memory_order_relaxed)) {
                tilesShown[index].store(true, std::memory_order_relaxed);
            }
            sc.Aim(job.scene->Tiles()[index], job.spans[index], *at);
            if (job.light && job.bumpDepth > 0.0f) {
                perturbation = job.map->EvalNormalPerturb(sc);
            }
            colour = job.map->EvalColor(sc);
        }
        if (job.light) {
            const Point3 normal =
                normalized(Point3(0.0f, 0.0f, 1.0f) + perturbation * job.bumpDepth);
            colour = job.light->Shade(colour, Point3(at->x, at->y, 0.0f), normal);
        }
        return {colour.r, colour.g, colour.b};
    }

    // A pixel whose corners do not all show one tile: sampled kEdgeSamples
    // by kEdgeSamples, each thing shown shaded once at its samples' centre.
    Rgb ShadeEdge(int x, int y) {
        struct Part {
            int shown;
            int count;
            float px, py; // summed
        };
        Part parts[kEdgeSamples * kEdgeSamples];
        int partCount = 0;
        for (int j = 0; j < kEdgeSamples; ++j) {
            for (int i = 0; i < kEdgeSamples; ++i) {
                const float px =
                    static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / kEdgeSamples;
                const float py =
                    static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / kEdgeSamples;
                const int shown = ShownAt(px, py);
                int p = 0;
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
        Rgb sum;
        for (int p = 0; p < partCount; ++p) {
            const float count = static_cast<float>(parts[p].count);
            const Rgb c = Shade(parts[p].shown, parts[p].px / count, parts[p].py / count);
            const float weight = count / (kEdgeSamples * kEdgeSamples);
            sum.r += c.r * weight;
            sum.g += c.g * weight;
            sum.b += c.b * weight;
        }
        return sum;
    }

    void RenderRow(int y, float* out) {
        const int width = job.width;
        if (!job.light) {
            for (int x = 0; x < width; ++x, out += 3) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const Rgb c = Shade(ShownAt(px, py), px, py);
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
            return;
        }
        top.resize(static_cast<std::size_t>(width) + 1);
        bottom.resize(top.size());
        for (int x = 0; x <= width; ++x) {
            top[static_cast<std::size_t>(x)] =
                ShownAt(static_cast<float>(x), static_cast<float>(y));
            bottom[static_cast<std::size_t>(x)] =
                ShownAt(static_cast<float>(x), static_cast<float>(y + 1));
        }
        for (int x = 0; x < width; ++x, out += 3) {
            const auto i = static_cast<std::size_t>(x);
            const int shown = top[i];
            const bool whole = top[i + 1] == shown && bottom[i] == shown &&
                               bottom[i + 1] == shown && shown != kJointShown &&
                               !(shown == kBackgroundShown && HoldsASceneCorner(x, y));
            const Rgb c =
                whole ? Shade(shown, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)
                      : ShadeEdge(x, y);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }

  private:
    const RenderJob& job;
    std::vector<std::atomic<bool>>& tilesShown;
    std::vector<PicturePoint> sceneCorners;
    TileSample sc;
    // What the corners of the row's pixels show, along its top and bottom.
    std::vector<int> top, bottom;
};

} // namespace

RenderedPicture renderPicture(const RenderJob& job, int threadCount, ProgressBar& progress) {
    const int width = job.width;
    const int height = job.height;
    RenderedPicture picture;
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::vector<std::atomic<bool>> shown(job.scene->Tiles().size());
    for (auto& tile : shown) {
        tile.store(false);
    }
    std::atomic<int> nextRow{0};
    const auto work = [&] {
        PixelShader shader(job, shown);
        for (int y = nextRow++; y < height; y = nextRow++) {
            shader.RenderRow(y, &picture.pixels[static_cast<std::size_t>(y) * width * 3]);
            progress.Advance(1);
        }
    };
    runOnThreads(threadCount, work, [&] {
        progress.Show();
        return nextRow.load() < height;
    });
    for (const auto& tile : shown) {
        picture.tilesShown.push_back(tile.load());
    }
    return picture;
}
