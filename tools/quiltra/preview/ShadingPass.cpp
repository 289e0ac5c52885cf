/*
 * Turns a picture's geometry into red, green and blue floats by shading each sample with the map.
 * Threads take rows in turn from a shared counter, and each thread has its own SampleShader.
 * Before the map is evaluated, that shader's MemoSample is pointed at the sample's slot of the
 * memo, so sub-map results carry over from one shading to the next. A pixel is the weighted sum of
 * its samples' colours. Once stop answers true on any thread, the others leave at their next row
 * and the whole picture is dropped.
 */
#include "tools/quiltra/preview/ShadingPass.h"

#include "host/Texmap.h"
#include "tools/quiltra/preview/PictureGeometry.h"
#include "tools/quiltra/preview/SharedWork.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Vectors.h"

#include <atomic>

namespace {

// The joints between tiles: a dark grey that no tint touches; beyond the
// scene's edges, where the picture's shape differs from the scene's, darker.
constexpr float kJoint = 0.12f;
constexpr float kBackground = 0.05f;

// The work of one thread, with its own shading context.
class SampleShader {
  public:
    // The geometry's first sample: a sample's distance from it is its index in the memo, which
    // holds one slot per sample.
    SampleShader(const ShadingInputs& in, const ShownSample* first)
        : inputs(in), firstSample(first), sc(in.map) {}

    AColor Shade(const ShownSample& sample) {
        // Background is neither looked up in the map nor lit.
        if (sample.shown == kBackgroundShown) {
            return AColor(kBackground, kBackground, kBackground);
        }
        AColor colour(kJoint, kJoint, kJoint);
        Point3 perturbation;
        if (sample.shown >= 0) {
            const auto index = static_cast<std::size_t>(sample.shown);
            // The slot is set before Aim and the evaluations so that the cache answers from this
            // sample's own memo; with no memo every sub-map is evaluated.
            sc.Use(inputs.memo ? &(*inputs.memo)[static_cast<std::size_t>(&sample - firstSample)]
                               : nullptr);
            sc.Aim(inputs.scene->Tiles()[index], inputs.spans[index], sample.at);
            if (inputs.light && inputs.bumpDepth > 0.0f) {
                perturbation = inputs.map->EvalNormalPerturb(sc);
            }
            colour = inputs.map->EvalColor(sc);
        }
        if (inputs.light) {
            // The plane's upright normal tilted by the perturbation scaled to the bump's depth: a
            // perturbation of (0.5, 0, 0) at depth 0.2 gives (0.1, 0, 1) before it is normalized.
            const Point3 normal =
                normalized(Point3(0.0f, 0.0f, 1.0f) + perturbation * inputs.bumpDepth);
            colour = inputs.light->Shade(colour, Point3(sample.at.x, sample.at.y, 0.0f), normal);
        }
        return colour;
    }

  private:
    const ShadingInputs& inputs;
    const ShownSample* firstSample;
    MemoSample sc;
};

} // namespace

std::optional<std::vector<float>> shadePicture(const PictureGeometry& geometry,
                                               const ShadingInputs& inputs, int threadCount,
                                               const std::function<bool()>& stop) {
    const int width = geometry.Width();
    const int height = geometry.Height();
    std::vector<float> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              3);
    std::atomic<int> nextRow{0};
    std::atomic<bool> stopped{false};
    runSharedWork(threadCount, [&] {
        SampleShader shader(inputs, geometry.SamplesBegin(0, 0));
        // The increment returns the old value, so each row goes to one thread only; a thread
        // leaves once the counter passes the last row.
        for (int y = nextRow++; y < height; y = nextRow++) {
            // The shared flag lets the other threads leave without asking stop again.
            if (stopped.load() || stop()) {
                stopped = true;
                return;
            }
            float* out = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
            for (int x = 0; x < width; ++x, out += 3) {
                const ShownSample* first = geometry.SamplesBegin(x, y);
                const ShownSample* last = geometry.SamplesEnd(x, y);
                // A pixel wholly covered by one sample takes that sample's colour as it is.
                if (last - first == 1 && first->weight == 1.0f) {
                    const AColor c = shader.Shade(*first);
                    out[0] = c.r;
                    out[1] = c.g;
                    out[2] = c.b;
                    continue;
                }
                float r = 0.0f, g = 0.0f, b = 0.0f;
                for (const ShownSample* sample = first; sample != last; ++sample) {
                    const AColor c = shader.Shade(*sample);
                    r += c.r * sample->weight;
                    g += c.g * sample->weight;
                    b += c.b * sample->weight;
                }
                out[0] = r;
                out[1] = g;
                out[2] = b;
            }
        }
    });
    if (stopped) {
        return std::nullopt;
    }
    return pixels;
}
