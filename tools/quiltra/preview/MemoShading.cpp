/*
 * Shades kept picture geometry in parallel. Worker threads take rows from a shared counter. Each
 * pixel's samples go through a MemoShader, and a pixel with several samples gets the weighted sum
 * of their colours. The shader points a MemoSample context at the sample's memo slot, so sub-map
 * results persist from one shading to the next, then applies bump and light when the view is lit.
 * A thread that sees stop sets a shared flag, and the others quit at their next row.
 */
#include "tools/quiltra/preview/MemoShading.h"

#include "imtl.h"
#include "tools/quiltra/preview/SharedWork.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Vectors.h"

#include <atomic>

namespace {

// The joints between tiles and the background beyond the scene, as the
// render's shading pass shows them.
constexpr float kJoint = 0.12f;
constexpr float kBackground = 0.05f;

// The render's shading of a sample, with a context that keeps the sub-map's
// results in the sample's memo.
class MemoShader {
  public:
    // Each thread builds its own MemoShader, so the context sc is never shared between threads.
    explicit MemoShader(const PictureShading& shading) : job(shading), sc(shading.map) {}

    AColor Shade(const GeometrySample& sample, SubMapMemo& memo) {
        // Background samples skip both the map and the light.
        if (sample.shown == kBackgroundShown) {
            return AColor(kBackground, kBackground, kBackground);
        }
        // Joint samples keep this grey, but they are still lit below.
        AColor colour(kJoint, kJoint, kJoint);
        Point3 perturbation;
        if (sample.shown >= 0) {
            const auto index = static_cast<std::size_t>(sample.shown);
            // The context is pointed at this sample's memo slot before aiming, so the evaluations
            // below use the slot that belongs to this sample.
            sc.Use(&memo);
            sc.Aim(job.scene->Tiles()[index], job.spans[index], sample.at);
            // Bump is evaluated only when lit and with a positive depth. Otherwise the
            // perturbation stays zero and the normal points straight up.
            if (job.light && job.bumpDepth > 0.0f) {
                perturbation = job.map->EvalNormalPerturb(sc);
            }
            colour = job.map->EvalColor(sc);
        }
        if (job.light) {
            // Example: a perturbation of (0.2, 0, 0) at depth 0.5 gives (0.1, 0, 1) before
            // normalizing.
            const Point3 normal =
                normalized(Point3(0.0f, 0.0f, 1.0f) + perturbation * job.bumpDepth);
            colour = job.light->Shade(colour, Point3(sample.at.x, sample.at.y, 0.0f), normal);
        }
        return colour;
    }

  private:
    const PictureShading& job;
    MemoSample sc;
};

} // namespace

std::optional<std::vector<float>> shadeKeptGeometry(const KeptGeometry& geometry,
                                                    const PictureShading& shading,
                                                    std::vector<SubMapMemo>& memo, int threadCount,
                                                    const std::function<bool()>& stop) {
    const std::size_t width = static_cast<std::size_t>(geometry.width);
    const int height = static_cast<int>(geometry.rows.size());
    // Three floats per pixel, with rows stacked top first.
    std::vector<float> pixels(width * geometry.rows.size() * 3);
    std::atomic<int> nextRow{0};
    std::atomic<bool> stopped{false};
    runSharedWork(threadCount, [&] {
        MemoShader shader(shading);
        // The atomic post-increment hands out each row index exactly once across threads. A thread
        // leaves once its index reaches height.
        for (int y = nextRow++; y < height; y = nextRow++) {
            // The shared flag is tested first, so once one thread has seen stop, the others leave
            // without calling it again.
            if (stopped.load() || stop()) {
                stopped = true;
                return;
            }
            const RowGeometry& row = geometry.rows[static_cast<std::size_t>(y)];
            // rowStarts shifts row-local indices into the picture-wide memo, so rowMemo[i] pairs
            // with row.samples[i].
            SubMapMemo* rowMemo = &memo[geometry.rowStarts[static_cast<std::size_t>(y)]];
            float* out = &pixels[static_cast<std::size_t>(y) * width * 3];
            for (std::size_t x = 0; x < width; ++x, out += 3) {
                // firsts holds width + 1 offsets; pixel x owns the samples from first up to last -
                // 1.
                const auto first = static_cast<std::size_t>(row.firsts[x]);
                const auto last = static_cast<std::size_t>(row.firsts[x + 1]);
                float r = 0.0f, g = 0.0f, b = 0.0f;
                // A lone sample's colour is taken as it is; its weight is not applied.
                if (last - first == 1) {
                    const AColor c = shader.Shade(row.samples[first], rowMemo[first]);
                    r = c.r;
                    g = c.g;
                    b = c.b;
                } else {
                    for (std::size_t i = first; i < last; ++i) {
                        const GeometrySample& sample = row.samples[i];
                        const AColor part = shader.Shade(sample, rowMemo[i]);
                        r += part.r * sample.weight;
                        g += part.g * sample.weight;
                        b += part.b * sample.weight;
                    }
                }
                out[0] = r;
                out[1] = g;
                out[2] = b;
            }
        }
    });
    // After a stop, some rows were never written, so nothing is returned.
    if (stopped) {
        return std::nullopt;
    }
    return pixels;
}
