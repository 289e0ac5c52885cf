/*
 * Turns each pixel's geometry samples into colour. shade gives one sample's premultiplied colour:
 * the map's colour at that sample's tile, or joint grey, lit when the job has a light. Row sums a
 * pixel's samples by their weights and writes the result as opaque red, green and blue, or as
 * straight colour with alpha. The pass's single TileSample is aimed anew for every sample, which
 * is why each thread needs a ShadingPass of its own.
 */
#include "tools/quiltra/render/PictureShading.h"

#include "imtl.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/Vectors.h"

namespace {
// The joints between tiles: a dark grey that no tint touches; beyond the
// scene's edges, where the picture's shape differs from the scene's, darker.
constexpr float kJoint = 0.12f;
constexpr float kBackground = 0.05f;
} // namespace

ShadingPass::Rgba ShadingPass::shade(const GeometrySample& sample) {
    // Background samples skip the map and the light: with alpha the pixel is fully transparent,
    // otherwise it is the opaque dark background grey.
    if (sample.shown == kBackgroundShown) {
        return job.alpha ? Rgba{0.0f, 0.0f, 0.0f, 0.0f}
                         : Rgba{kBackground, kBackground, kBackground, 1.0f};
    }
    // A negative shown other than the background marks a joint. It keeps this grey, but is still
    // lit below.
    AColor colour(kJoint, kJoint, kJoint);
    Point3 perturbation;
    if (sample.shown >= 0) {
        const auto index = static_cast<std::size_t>(sample.shown);
        // Aim must come before both map calls, because they read the tile, the texture coordinates
        // and their change across the pixel from sc.
        sc.Aim(job.scene->Tiles()[index], job.spans[index], sample.at);
        // The bump is evaluated only when lit and with a positive depth.
        if (job.light && job.bumpDepth > 0.0f) {
            perturbation = job.map->EvalNormalPerturb(sc);
        }
        colour = job.map->EvalColor(sc);
    }
    if (job.light) {
        // Shade's own alpha is replaced by the map's, so lighting changes only red, green and
        // blue.
        const float alpha = colour.a;
        // The plane's +z normal is tilted by the bump, scaled by depth. A perturbation of (0.5, 0,
        // 0) at depth 2 gives (1, 0, 1), normalized to about (0.707, 0, 0.707).
        const Point3 normal = normalized(Point3(0.0f, 0.0f, 1.0f) + perturbation * job.bumpDepth);
        colour = job.light->Shade(colour, Point3(sample.at.x, sample.at.y, 0.0f), normal);
        colour.a = alpha;
    }
    return {colour.r, colour.g, colour.b, colour.a};
}

void ShadingPass::Row(const RowGeometry& row, float* out) {
    // firsts holds width + 1 offsets into samples, and pixel x owns [firsts[x], firsts[x+1]). With
    // {0, 1, 5}, pixel 0 has one sample and pixel 1 has four.
    const std::size_t width = row.firsts.size() - 1;
    const int channels = job.alpha ? 4 : 3;
    for (std::size_t x = 0; x < width; ++x, out += channels) {
        const int first = row.firsts[x];
        const int last = row.firsts[x + 1];
        Rgba c;
        // A lone sample is taken whole, and its weight is not applied.
        if (last - first == 1) {
            c = shade(row.samples[static_cast<std::size_t>(first)]);
        } else {
            for (int i = first; i < last; ++i) {
                const GeometrySample& sample = row.samples[static_cast<std::size_t>(i)];
                const Rgba part = shade(sample);
                c.r += part.r * sample.weight;
                c.g += part.g * sample.weight;
                c.b += part.b * sample.weight;
                c.a += part.a * sample.weight;
            }
        }
        // Without alpha the summed channels are written as they are, and alpha is dropped.
        if (!job.alpha) {
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            continue;
        }
        // Straight colour, as the files that keep alpha take it.
        const float alpha = c.a < 1.0f ? c.a : 1.0f;
        const float unpremultiply = alpha > 0.0f ? 1.0f / alpha : 0.0f;
        out[0] = c.r * unpremultiply;
        out[1] = c.g * unpremultiply;
        out[2] = c.b * unpremultiply;
        out[3] = alpha;
    }
}
