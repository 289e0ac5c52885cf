/*
 * Adds the render sub-command, which checks every input before doing any work, makes the map,
 * renders a scene of tiles into a float RGB buffer on several threads and writes it as a picture.
 * runRender keeps a fixed order: load the settings, resolve the size, refuse outputs that would
 * overwrite an input or each other, fill the map's table, pick an image for each tile, optionally
 * save the settings, render, then write and summarise. It returns 2 when input is refused before
 * any work and 1 when something fails while working. The callback throws that number as a
 * CLI::RuntimeError, so it leaves the parse as the exit code.
 */
#include "tools/quiltra/RenderCommand.h"

#include "host/IParamBlock2.h"
#include "host/Texmap.h"
#include "tools/quiltra/ImageEncoder.h"
#include "tools/quiltra/ImageOutputFile.h"
#include "tools/quiltra/KeyPicks.h"
#include "tools/quiltra/MapSetup.h"
#include "tools/quiltra/MapTable.h"
#include "tools/quiltra/OutputSafety.h"
#include "tools/quiltra/PictureSize.h"
#include "tools/quiltra/PluginSession.h"
#include "tools/quiltra/PreviewCamera.h"
#include "tools/quiltra/PreviewContext.h"
#include "tools/quiltra/PreviewScene.h"
#include "tools/quiltra/ProgressBar.h"
#include "tools/quiltra/UnreadableImages.h"
#include "tools/quiltra/UserMessages.h"
#include "tools/quiltra/WorkerThreads.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

// Used when neither --size nor a loaded settings file gives a size.
constexpr const char* kDefaultSize = "640x480";
// The joints between tiles: a dark grey that no tint touches; beyond the
// scene's edges, where the picture's shape differs from the scene's, darker.
constexpr float kJoint = 0.12f;
// Fills pixels whose camera position falls outside the scene's rectangle.
constexpr float kBackground = 0.05f;

// Holds the bound values of every flag. It is shared between the parser and the callback, so it
// must outlive addRenderCommand.
struct RenderOptions {
    explicit RenderOptions(const PluginSession& plugin) : setup(plugin, true) {}

    MapSetup setup;
    std::string output = "preview.png";
    std::string size = kDefaultSize;
    // Kept so runRender can tell a --size typed on the command line from the captured default.
    CLI::Option* sizeOption = nullptr;
    std::string saveTo;
    int threads = 0;
    bool quiet = false;
};

// Status 2: the user's input is refused before any work is done.
int fail(const std::string& message) {
    std::fprintf(UserErrors(), "quiltra render: %s\n", message.c_str());
    return 2;
}

// Status 1: a failure after work has started, such as making the map or writing the picture.
int failWhileWorking(const std::string& message) {
    std::fprintf(UserErrors(), "quiltra render: %s\n", message.c_str());
    return 1;
}

// Each tile's image and the count of what the picture shows.
struct TilePicks {
    // One entry per tile, in the order of scene.Tiles().
    std::vector<int> pickOfTile; // index in the table, -1 for none
    std::set<std::string> shown; // files picked by some tile
    // The distinct keys the tiles produced; a single key across several tiles triggers a note in
    // the summary.
    std::set<std::uint32_t> keys;

    // Counts the shown files that are neither the "" marker for tiles with no pick nor marked
    // unreadable. The result can drop after rendering, because files that fail while being read
    // are marked only then.
    std::size_t Readable() const {
        std::size_t n = 0;
        for (const std::string& file : shown) {
            n += !file.empty() && !IsUnreadableImage(file);
        }
        return n;
    }
};

// Asks the picker, once per tile, for the tile's key under the chosen key kind. It records the
// table index, the key and the file, with "" standing in for tiles that got no pick.
TilePicks picksOfTiles(const PreviewScene& scene, TileKey key, const KeyPicker& picker,
                       const std::vector<std::string>& table) {
    TilePicks picks;
    for (const SceneTile& tile : scene.Tiles()) {
        const KeyPick pick = picker.For(tile.KeyBy(key));
        picks.pickOfTile.push_back(pick.pick);
        picks.keys.insert(pick.key);
        // The "" entry is kept in shown so that printSummary can subtract it, while Readable skips
        // it.
        picks.shown.insert(pick.pick >= 0 ? table[static_cast<std::size_t>(pick.pick)] : "");
    }
    return picks;
}

std::vector<float> renderScene(Texmap& map, const PreviewScene& scene, const PictureSize& size,
                               int threadCount, bool quiet) {
    const int width = size.width;
    const int height = size.height;
    // Three floats per pixel, row-major from the top row. Each row starts at y * width * 3.
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 3);
    const OrthographicCamera camera(scene, width, height);
    // Shared row counter: each thread claims the next row by post-increment, so no row is rendered
    // twice. A thread stops once the number it claims reaches height.
    std::atomic<int> nextRow{0};
    ProgressBar progress("Rendering", height, quiet);
    const auto work = [&] {
        // One shading context per thread, re-aimed at each sample, so threads never share it.
        PreviewContext sc;
        for (int y = nextRow++; y < height; y = nextRow++) {
            float* out = &pixels[static_cast<std::size_t>(y) * width * 3];
            for (int x = 0; x < width; ++x, out += 3) {
                const ScenePosition at = camera.At(x, y);
                const auto sample = scene.Sample(at);
                // No sample means the position falls between tiles or beyond the scene. The bounds
                // test tells the two apart: x in [0, width) and y in (0, height] counts as inside
                // and gets the joint grey.
                if (!sample) {
                    const bool inside = at.x >= 0.0f && at.x < scene.Width() && at.y > 0.0f &&
                                        at.y <= scene.Height();
                    out[0] = out[1] = out[2] = inside ? kJoint : kBackground;
                    continue;
                }
                sc.Aim(*sample);
                const AColor c = map.EvalColor(sc);
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
            progress.Advance(1);
        }
    };
    // The work runs on threadCount workers. The calling thread polls this lambda every 50 ms to
    // redraw the progress bar, and stops once every row has been claimed.
    runOnThreads(threadCount, work, [&] {
        progress.Show();
        return nextRow.load() < height;
    });
    return pixels;
}

// The one line a finished render prints: where it went, and what it showed.
void printSummary(const RenderOptions& options, const PictureSize& size, const PreviewScene& scene,
                  TileKey key, const TilePicks& picks, std::size_t imageCount) {
    const std::size_t readable = picks.Readable();
    // Example: shown holds "", a.png and b.png, with b.png unreadable. Readable gives 1, so
    // unreadable is 3 - 1 - 1 = 1.
    const std::size_t unreadable = picks.shown.size() - readable - picks.shown.count("");
    std::string line = options.output + ": " + std::to_string(size.width) + "x" +
                       std::to_string(size.height) + ", " + sceneName(scene.Kind()) + " keyed by " +
                       tileKeyName(key) + ": " + std::to_string(readable) + " distinct image" +
                       (readable == 1 ? "" : "s") + " of " + std::to_string(imageCount) + " on " +
                       std::to_string(scene.Tiles().size()) + " tiles";
    if (unreadable > 0) {
        line += ", " + std::to_string(unreadable) + " more unreadable and shown black";
    }
    // If every tile got the same key under the chosen key kind, the line says which key the
    // scene's tiles differ by, so the user can see why the tiles look alike.
    if (picks.keys.size() == 1 && scene.Tiles().size() > 1) {
        line += std::string(" (every tile has the same ") + tileKeyName(key) + "; the " +
                sceneName(scene.Kind()) + " differ by " + tileKeyName(scene.DefaultKey()) + ")";
    }
    std::printf("%s\n", line.c_str());
    // Flushed so the line is out before the exit status is returned through the exception.
    std::fflush(stdout);
}

int runRender(RenderOptions& options) {
    // Images are opened from the start: listing a folder reads their headers.
    KeepLibraryMessagesFromUser();
    // From here on, images that fail to open are recorded, and IsUnreadableImage reports them.
    WatchUnreadableImages();
    // Everything the user asked for is checked before any work is done.
    std::string error;
    if (!options.setup.Load(error)) {
        return fail("--load: " + error);
    }
    const RenderSettings& loaded = options.setup.Loaded();
    // A --size typed on the command line wins. Otherwise the size saved in a --load file is used,
    // and with neither, the option's default. Example: --load saving 800x600 and no --size gives
    // "800x600".
    const std::string sizeText =
        options.sizeOption->count() > 0 || !loaded.size ? options.size : *loaded.size;
    const auto size = parsePictureSize(sizeText);
    if (!size) {
        return fail("--size expects " + pictureSizeRule() + ", got \"" + sizeText + "\"");
    }
    // The extension must name a format the writer supports; the rule text explains why it was
    // refused.
    if (!isWritableImageName(options.output)) {
        return fail("-o: " + writableImageRule(options.output));
    }
    std::vector<std::string> files;
    bool usesSamples = false;
    if (!options.setup.Images(files, usesSamples, error)) {
        return fail(error);
    }
    // Refuses to overwrite any input image with the picture; the message names the matching input.
    if (const std::string input = inputNamed(options.output, files); !input.empty()) {
        return fail("-o: " + options.output + " is one of the images read (" + input +
                    "); choose another output");
    }
    if (!options.saveTo.empty()) {
        if (const std::string input = inputNamed(options.saveTo, files); !input.empty()) {
            return fail("--save: " + options.saveTo + " is one of the images read (" + input + ")");
        }
        // The settings file and the picture must be different files, or one write would destroy
        // the other.
        if (isSameFile(options.saveTo, options.output)) {
            return fail("--save: " + options.saveTo + " is the output picture too");
        }
    }
    // Checked last among the refusals, so a bad folder is reported only after every other input
    // has passed.
    if (!folderTakesFiles(options.output, error)) {
        return fail("-o: " + error);
    }
    if (!options.saveTo.empty() && !folderTakesFiles(options.saveTo, error)) {
        return fail("--save: " + error);
    }

    const TimeValue t = options.setup.Time();
    const PreviewScene scene(options.setup.Scene());
    // The map comes from the setup and is released with DeleteMe on every return after this point.
    Texmap* map = options.setup.NewMap();
    if (!map) {
        return failWhileWorking("out of memory creating the map");
    }
    fillTable(*map, files, t);
    const std::vector<std::string> table = tableFiles(*map, t);
    // The table can hold fewer files than were given; the warning reports the difference, and the
    // render goes on with the files that fit.
    if (table.size() < files.size()) {
        std::fprintf(UserErrors(),
                     "quiltra render: warning: %zu of %zu files left out: their paths are too "
                     "long\n",
                     files.size() - table.size(), files.size());
    }
    Interval valid = FOREVER;
    // Brings the map up to date at t before its parameter block is read for the key kind and the
    // picks.
    map->Update(t, valid);

    const TileKey key = options.setup.KeyOf(*map);
    // Built from the map's first parameter block at t, with the table size as the number of images
    // a key can pick from.
    const KeyPicker picker(*map->GetParamBlock(0), t, static_cast<int>(table.size()));
    const TilePicks picks = picksOfTiles(scene, key, picker, table);
    // Files the host could not open are known by now; those that fail
    // while they are read, only once the render has read them.
    if (picks.Readable() == 0) {
        map->DeleteMe();
        return failWhileWorking("no image could be read for the picture; nothing written");
    }
    RenderSettings settings =
        options.setup.Current(*map, usesSamples ? std::vector<std::string>() : files);
    settings.size = sizeText;
    if (!options.saveTo.empty() &&
        !writeRenderSettings(options.saveTo, options.setup.Options(), settings, error)) {
        map->DeleteMe();
        return failWhileWorking(error);
    }

    // 0, the --threads default, means one thread per processor.
    const int threadCount = options.threads > 0 ? options.threads : processorCount();
    // RenderBegin and RenderEnd bracket every EvalColor call, and the map is deleted only after
    // RenderEnd.
    map->RenderBegin(t, 0);
    const std::vector<float> pixels = renderScene(*map, scene, *size, threadCount, options.quiet);
    map->RenderEnd(t);
    map->DeleteMe();

    // Checked again because images that open but fail while being read are marked only during the
    // render. If none of the shown images survived, no picture is written.
    if (picks.Readable() == 0) {
        return failWhileWorking("no image could be read for the picture; nothing written");
    }
    if (!writeImageWhole(options.output, size->width, size->height, pixels, error)) {
        return failWhileWorking(error);
    }
    if (!options.quiet) {
        printSummary(options, *size, scene, key, picks, table.size());
    }
    return 0;
}

} // namespace

void addRenderCommand(CLI::App& app, const PluginSession& plugin) {
    // Shared so the flag bindings and the callback lambda both keep the same options alive after
    // this function returns.
    auto options = std::make_shared<RenderOptions>(plugin);
    CLI::App* command = app.add_subcommand(
        "render", "Render a preview of a scene of tiles shaded with the map.\n"
                  "With no images given, the built-in sample textures are used.");
    options->setup.AddTo(*command);
    command
        ->add_option("-o,--output", options->output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    options->sizeOption = command->add_option("--size", options->size, "Picture size, WIDTHxHEIGHT")
                              ->capture_default_str();
    command
        ->add_option("--save", options->saveTo,
                     "Also write the settings and the image list to this file, for --load")
        ->type_name("FILE");
    command->add_option("--threads", options->threads, "Threads to render with; 0 for all cores")
        ->check(CLI::Range(0, 256))
        ->capture_default_str();
    command->add_flag("-q,--quiet", options->quiet, "No progress bar and no summary line");
    // runRender's status is thrown as the exit code of a RuntimeError, including 0 on success.
    command->callback([options] { throw CLI::RuntimeError(runRender(*options)); });
}
