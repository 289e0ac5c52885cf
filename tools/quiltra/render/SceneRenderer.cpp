/*
 * Renders a picture by handing rows out from a shared atomic counter to worker threads, each with
 * its own GeometryPass and ShadingPass. Each worker writes every row straight into that row's own
 * slice of one pixel buffer. Workers note the tiles their rows show in a private vector and merge
 * it into shared atomic flags once, after their last row. Meanwhile the calling thread redraws the
 * progress.
 */
#include "tools/quiltra/render/SceneRenderer.h"

#include "tools/quiltra/render/WorkerThreads.h"
#include "tools/quiltra/reports/ProgressBar.h"
#include "tools/quiltra/scene/TileScene.h"

#include <atomic>

RenderedPicture renderPicture(const PictureFrame& frame, const PictureShading& shading,
                              int threadCount, ProgressBar& progress) {
    const int width = frame.width;
    const int height = frame.height;
    RenderedPicture picture;
    picture.channels = shading.alpha ? 4 : 3;
    const std::size_t rowValues = static_cast<std::size_t>(width) * picture.channels;
    // The buffer is sized before any thread starts, and row y begins at y * rowValues. At width
    // 640 with alpha, that is 2560 values a row.
    picture.pixels.resize(rowValues * height);
    const std::size_t tileCount = frame.scene->Tiles().size();
    std::vector<std::atomic<bool>> tilesShown(tileCount);
    for (auto& tile : tilesShown) {
        tile.store(false);
    }
    std::atomic<int> nextRow{0};
    const auto work = [&] {
        GeometryPass geometry(frame);
        ShadingPass shader(shading);
        RowGeometry row;
        std::vector<bool> shown(tileCount, false);
        // nextRow++ yields the old value, so each row goes to exactly one worker.
        for (int y = nextRow++; y < height; y = nextRow++) {
            geometry.Row(y, row);
            shader.Row(row, &picture.pixels[static_cast<std::size_t>(y) * rowValues]);
            markTilesShown(row, shown);
            progress.Advance(1);
        }
        // Relaxed stores suffice, since the flags are read only after runOnThreads has waited for
        // every worker.
        for (std::size_t i = 0; i < tileCount; ++i) {
            if (shown[i]) {
                tilesShown[i].store(true, std::memory_order_relaxed);
            }
        }
    };
    runOnThreads(threadCount, work, [&] {
        progress.Show();
        // This turns false once every row is taken, even if the last rows are still being shaded;
        // runOnThreads then waits for the threads.
        return nextRow.load() < height;
    });
    for (const auto& tile : tilesShown) {
        picture.tilesShown.push_back(tile.load());
    }
    return picture;
}
