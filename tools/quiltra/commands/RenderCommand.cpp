#include "tools/quiltra/commands/RenderCommand.h"

#include "host/IParamBlock2.h"
#include "host/Texmap.h"
#include "tools/quiltra/images/ImageOutputFile.h"
#include "tools/quiltra/images/ImageShape.h"
#include "tools/quiltra/images/OutputSafety.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/MapPicks.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/render/ContactSheet.h"
#include "tools/quiltra/render/LabelFont.h"
#include "tools/quiltra/render/SceneRenderer.h"
#include "tools/quiltra/render/WorkerThreads.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/reports/ProgressBar.h"
#include "tools/quiltra/scene/Camera.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapSetup.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr const char* kDefaultSize = "640x480";
// Each picture of a contact sheet, unless told.
constexpr const char* kDefaultSheetPicture = "320x240";
// The most pictures a contact sheet holds.
constexpr std::size_t kMaxSeeds = 100;
// The relief the map's bump stands for between black and white, unless
// told: grooves and grain a few millimetres deep.
constexpr double kDefaultBump = 0.004;
constexpr const char* kSeedParameter = "seed";

struct RenderOptions {
    explicit RenderOptions(const PluginSession& plugin) : setup(plugin, true) {}

    MapSetup setup;
    std::string output = "preview.png";
    std::string size = kDefaultSize;
    CLI::Option* sizeOption = nullptr;
    std::string view = "perspective";
    CLI::Option* viewOption = nullptr;
    double imageSize = 0.0;
    CLI::Option* imageSizeOption = nullptr;
    double bump = kDefaultBump;
    CLI::Option* bumpOption = nullptr;
    std::string seeds;
    bool plainBitmap = false;
    bool time = false;
    std::string saveTo;
    int threads = 0;
    bool quiet = false;
};

int fail(const std::string& message) {
    std::fprintf(UserErrors(), "quiltra render: %s\n", message.c_str());
    return 2;
}

int failWhileWorking(const std::string& message) {
    std::fprintf(UserErrors(), "quiltra render: %s\n", message.c_str());
    return 1;
}

// Each tile's image and the count of what the picture shows.
struct TilePicks {
    std::vector<int> pickOfTile; // index in the table, -1 for none
    std::set<std::string> shown; // files picked by some tile
    std::set<std::uint32_t> keys;

    std::size_t Readable() const {
        std::size_t n = 0;
        for (const std::string& file : shown) {
            n += !file.empty() && !IsUnreadableImage(file);
        }
        return n;
    }
};

// The picks of the tiles that the mask keeps (all without one).
TilePicks picksOfTiles(const TileScene& scene, TileKey key, const KeyPicker& picker,
                       const std::vector<std::string>& table, const std::vector<bool>* mask) {
    TilePicks picks;
    for (std::size_t i = 0; i < scene.Tiles().size(); ++i) {
        if (mask && !(*mask)[i]) {
            picks.pickOfTile.push_back(-1);
            continue;
        }
        const KeyPick pick = picker.For(scene.Tiles()[i].KeyBy(key));
        picks.pickOfTile.push_back(pick.pick);
        picks.keys.insert(pick.key);
        picks.shown.insert(pick.pick >= 0 ? table[static_cast<std::size_t>(pick.pick)] : "");
    }
    return picks;
}

// Every tile showing the first image, as a plain bitmap shows it.
TilePicks firstImageOnEveryTile(const TileScene& scene, const std::vector<std::string>& table) {
    TilePicks picks;
    picks.pickOfTile.assign(scene.Tiles().size(), 0);
    picks.shown.insert(table.front());
    return picks;
}

// How each tile's image lies on it: imageWidth across, and as high as the
// image's shape makes it; square where the image cannot be read.
class ImageSpans {
  public:
    explicit ImageSpans(float w) : imageWidth(w) {}

    std::vector<ImageSpan> Of(const TilePicks& picks, const std::vector<std::string>& table) {
        std::vector<ImageSpan> spans;
        for (int pick : picks.pickOfTile) {
            ImageSpan span{imageWidth, imageWidth};
            if (pick >= 0) {
                const std::string& file = table[static_cast<std::size_t>(pick)];
                auto known = shapes.find(file);
                if (known == shapes.end()) {
                    known = shapes.emplace(file, readImageShape(file)).first;
                }
                if (const auto& shape = known->second) {
                    span.height = imageWidth * static_cast<float>(shape->height) /
                                  static_cast<float>(shape->width);
                }
            }
            spans.push_back(span);
        }
        return spans;
    }

  private:
    float imageWidth;
    std::map<std::string, std::optional<ImageShape>> shapes;
};

std::string seedList(const std::vector<std::uint32_t>& seeds) {
    std::string text;
    for (std::uint32_t seed : seeds) {
        text += (text.empty() ? "" : ", ") + std::to_string(seed);
    }
    return text;
}

// The one line a finished render prints: where it went, and what it showed.
void printSummary(const RenderOptions& options, const PictureSize& size, const TileScene& scene,
                  TileKey key, const TilePicks& picks, std::size_t tilesShown,
                  std::size_t imageCount) {
    const std::size_t readable = picks.Readable();
    const std::size_t unreadable = picks.shown.size() - readable - picks.shown.count("");
    std::string line = options.output + ": " + std::to_string(size.width) + "x" +
                       std::to_string(size.height) + ", " + sceneName(scene.Kind()) + " keyed by " +
                       tileKeyName(key) + ": " + std::to_string(readable) + " distinct image" +
                       (readable == 1 ? "" : "s") + " of " + std::to_string(imageCount) + " on " +
                       std::to_string(tilesShown) + " tiles";
    if (unreadable > 0) {
        line += ", " + std::to_string(unreadable) + " more unreadable and shown black";
    }
    if (picks.keys.size() == 1 && tilesShown > 1) {
        line += std::string(" (every tile has the same ") + tileKeyName(key) + "; the " +
                sceneName(scene.Kind()) + " differ by " + tileKeyName(scene.DefaultKey()) + ")";
    }
    std::printf("%s\n", line.c_str());
}

// The seeds of a contact sheet, checked with the flags that go with it;
// false with error naming the flag and what it takes.
bool seedsOfSheet(const RenderOptions& options, std::vector<std::uint32_t>& seeds,
                  std::string& error) {
    const MapParameters& map = options.setup.Options();
    error.clear();
    const auto list = parseKeyList(options.seeds, kMaxSeeds);
    if (!list) {
        error = "--seeds expects up to " + std::to_string(kMaxSeeds) +
                " seeds, as a list 1,2,3 or a range 1-9, got \"" + options.seeds + "\"";
        return false;
    }
    for (std::uint32_t seed : *list) {
        if (!map.Accepts(kSeedParameter, std::to_string(seed))) {
            error = "--seeds: " + std::to_string(seed) + ": a seed is " + map.Takes(kSeedParameter);
            return false;
        }
    }
    if (map.Given(kSeedParameter)) {
        error = "--seeds: give either --seed or --seeds, not both";
    } else if (!options.saveTo.empty()) {
        error = "--save: a sheet of seeds is not saved; save the seed you pick with --seed N "
                "--save FILE";
    } else if (options.plainBitmap) {
        error = "--plain-bitmap: a plain bitmap has no seed to vary; leave out --seeds";
    } else {
        seeds = *list;
    }
    return error.empty();
}

int runRender(RenderOptions& options) {
    // Images are opened from the start: listing a folder reads their headers.
    KeepLibraryMessagesFromUser();
    WatchUnreadableImages();
    // Everything the user asked for is checked before any work is done.
    std::string error;
    if (!options.setup.Load(error)) {
        return fail("--load: " + error);
    }
    const MapParameters& mapOptions = options.setup.Options();
    std::vector<std::uint32_t> seeds;
    const bool sheet = !options.seeds.empty();
    if (sheet && !seedsOfSheet(options, seeds, error)) {
        return fail(error);
    }
    const RenderSettings& loaded = options.setup.Loaded();
    const std::string sizeText = options.sizeOption->count() > 0 ? options.size
                                 : loaded.size                   ? *loaded.size
                                 : sheet                         ? kDefaultSheetPicture
                                                                 : options.size;
    const auto size = parsePictureSize(sizeText);
    if (!size) {
        return fail("--size expects " + pictureSizeRule() + ", got \"" + sizeText + "\"");
    }
    std::optional<ContactSheet> contactSheet;
    if (sheet) {
        contactSheet.emplace(static_cast<int>(seeds.size()), size->width, size->height);
        if (contactSheet->Width() > kMaxPictureSide || contactSheet->Height() > kMaxPictureSide) {
            return fail("--size: a sheet of " + std::to_string(seeds.size()) + " pictures of " +
                        sizeText + " would be " + std::to_string(contactSheet->Width()) + "x" +
                        std::to_string(contactSheet->Height()) + ", more than " +
                        std::to_string(kMaxPictureSide) + " pixels a side");
        }
    }
    if (!isWritableImageName(options.output)) {
        return fail("-o: " + writableImageRule(options.output));
    }
    std::vector<std::string> files;
    bool usesSamples = false;
    if (!options.setup.Images(files, usesSamples, error)) {
        return fail(error);
    }
    if (const std::string input = inputNamed(options.output, files); !input.empty()) {
        return fail("-o: " + options.output + " is one of the images read (" + input +
                    "); choose another output");
    }
    if (!options.saveTo.empty()) {
        if (const std::string input = inputNamed(options.saveTo, files); !input.empty()) {
            return fail("--save: " + options.saveTo + " is one of the images read (" + input + ")");
        }
        if (isSameFile(options.saveTo, options.output)) {
            return fail("--save: " + options.saveTo + " is the output picture too");
        }
    }
    if (!folderTakesFiles(options.output, error)) {
        return fail("-o: " + error);
    }
    if (!options.saveTo.empty() && !folderTakesFiles(options.saveTo, error)) {
        return fail("--save: " + error);
    }

    const TimeValue t = options.setup.Time();
    const TileScene scene(options.setup.Scene());
    const std::string view =
        options.viewOption->count() > 0 || !loaded.view ? options.view : *loaded.view;
    const bool imageSizeGiven = options.imageSizeOption->count() > 0 || loaded.imageSize;
    const double imageSize = options.imageSizeOption->count() > 0 ? options.imageSize
                             : loaded.imageSize                   ? *loaded.imageSize
                                                : static_cast<double>(scene.DefaultImageWidth());
    const double bump =
        options.bumpOption->count() > 0 || !loaded.bump ? options.bump : *loaded.bump;

    Texmap* map = options.setup.NewMap();
    if (!map) {
        return failWhileWorking("out of memory creating the map");
    }
    fillTable(*map, files, t);
    const std::vector<std::string> table = tableFiles(*map, t);
    if (table.size() < files.size()) {
        std::fprintf(UserErrors(),
                     "quiltra render: warning: %zu of %zu files left out: their paths are too "
                     "long\n",
                     files.size() - table.size(), files.size());
    }
    Interval valid = FOREVER;
    map->Update(t, valid);
    IParamBlock2& block = *map->GetParamBlock(0);

    // What each picture shows: the map under each seed of a sheet, or under
    // its own seed, or its first image alone.
    const TileKey key = options.setup.KeyOf(*map);
    const std::size_t pictureCount = sheet ? seeds.size() : 1;
    Texmap* plain = options.plainBitmap && !table.empty() ? map->GetSubTexmap(0) : nullptr;
    if (options.plainBitmap && !plain) {
        map->DeleteMe();
        return failWhileWorking("--plain-bitmap: no image to make a plain bitmap of");
    }
    std::vector<TilePicks> picks;
    std::vector<std::vector<ImageSpan>> spans;
    ImageSpans spansOfImages(static_cast<float>(imageSize));
    std::size_t readable = 0;
    for (std::size_t i = 0; i < pictureCount; ++i) {
        if (sheet) {
            mapOptions.SetText(block, t, kSeedParameter, std::to_string(seeds[i]), error);
        }
        picks.push_back(plain ? firstImageOnEveryTile(scene, table)
                              : picksOfTiles(scene, key,
                                             KeyPicker(block, t, static_cast<int>(table.size())),
                                             table, nullptr));
        readable += picks.back().Readable();
        spans.push_back(spansOfImages.Of(picks.back(), table));
    }
    // Files the host could not open are known by now; those that fail
    // while they are read, only once the render has read them.
    if (readable == 0) {
        map->DeleteMe();
        return failWhileWorking("no image could be read for the picture; nothing written");
    }
    RenderSettings settings =
        options.setup.Current(*map, usesSamples ? std::vector<std::string>() : files);
    settings.size = sizeText;
    settings.view = view;
    if (imageSizeGiven) {
        settings.imageSize = imageSize;
    }
    settings.bump = bump;
    if (!options.saveTo.empty() &&
        !writeRenderSettings(options.saveTo, mapOptions, settings, error)) {
        map->DeleteMe();
        return failWhileWorking(error);
    }

    const int threadCount = options.threads > 0 ? options.threads : processorCount();
    std::unique_ptr<PictureCamera> camera;
    std::optional<SceneLight> light;
    if (view == "flat") {
        camera = std::make_unique<OrthographicCamera>(scene, size->width, size->height);
    } else {
        const SceneStage stage = stageOf(scene);
        camera = std::make_unique<PerspectiveCamera>(stage, size->width, size->height);
        light.emplace(stage, scene);
    }
    ProgressBar progress("Rendering", static_cast<long>(size->height * pictureCount),
                         options.quiet);
    std::vector<float> pixels = sheet ? contactSheet->Blank() : std::vector<float>();
    std::vector<bool> tilesShown;
    map->RenderBegin(t, 0);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < pictureCount; ++i) {
        if (sheet) {
            mapOptions.SetText(block, t, kSeedParameter, std::to_string(seeds[i]), error);
            map->Update(t, valid);
        }
        RenderJob job;
        job.scene = &scene;
        job.map = plain ? plain : map;
        job.camera = camera.get();
        job.light = light ? &*light : nullptr;
        job.spans = spans[i];
        job.bumpDepth = static_cast<float>(bump);
        job.width = size->width;
        job.height = size->height;
        RenderedPicture picture = renderPicture(job, threadCount, progress);
        if (tilesShown.empty()) {
            tilesShown = picture.tilesShown;
        }
        if (!sheet) {
            pixels = std::move(picture.pixels);
            continue;
        }
        const std::string label = "seed " + std::to_string(seeds[i]);
        const int scale = std::max(1, size->height / 120);
        drawLabel(picture.pixels, size->width, size->height, scale * 3, scale * 3, label, scale);
        contactSheet->Place(pixels, static_cast<int>(i), picture.pixels);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    map->RenderEnd(t);
    // The picks again, as the pictures show them.
    const KeyPicker picker(block, t, static_cast<int>(table.size()));
    const TilePicks shown = plain ? firstImageOnEveryTile(scene, table)
                                  : picksOfTiles(scene, key, picker, table, &tilesShown);
    map->DeleteMe();

    readable = 0;
    for (const TilePicks& p : picks) {
        readable += p.Readable();
    }
    if (readable == 0) {
        return failWhileWorking("no image could be read for the picture; nothing written");
    }
    const int outputWidth = sheet ? contactSheet->Width() : size->width;
    const int outputHeight = sheet ? contactSheet->Height() : size->height;
    if (!writeImageWhole(options.output, outputWidth, outputHeight, pixels, error)) {
        return failWhileWorking(error);
    }
    if (!options.quiet) {
        const std::size_t tileCount =
            static_cast<std::size_t>(std::count(tilesShown.begin(), tilesShown.end(), true));
        if (sheet) {
            std::printf("%s: %dx%d, a sheet of %zu pictures of %s, %s keyed by %s, seeds %s\n",
                        options.output.c_str(), outputWidth, outputHeight, seeds.size(),
                        sizeText.c_str(), sceneName(scene.Kind()), tileKeyName(key),
                        seedList(seeds).c_str());
        } else if (plain) {
            std::printf("%s: %dx%d, %s: a plain bitmap of %s on %zu tiles\n",
                        options.output.c_str(), size->width, size->height, sceneName(scene.Kind()),
                        table.front().c_str(), tileCount);
        } else {
            printSummary(options, *size, scene, key, shown, tileCount, table.size());
        }
    }
    if (options.time) {
        std::printf("render time: %.3f s for %zu picture%s of %dx%d on %d thread%s\n", took.count(),
                    pictureCount, pictureCount == 1 ? "" : "s", size->width, size->height,
                    threadCount, threadCount == 1 ? "" : "s");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

void addRenderCommand(CLI::App& app, const PluginSession& plugin) {
    auto options = std::make_shared<RenderOptions>(plugin);
    CLI::App* command = app.add_subcommand(
        "render", "Render a preview of a scene of tiles shaded with the map: in perspective,\n"
                  "lit by a lamp that brings out the map's bump, or flat and head-on.\n"
                  "With no images given, the built-in sample textures are used.");
    options->setup.AddTo(*command);
    command
        ->add_option("-o,--output", options->output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    options->sizeOption =
        command
            ->add_option("--size", options->size,
                         "Picture size, WIDTHxHEIGHT; with --seeds, each picture's (default " +
                             std::string(kDefaultSheetPicture) + ")")
            ->capture_default_str();
    options->viewOption =
        command
            ->add_option("--view", options->view,
                         "perspective: the scene seen from standing height, lit by a lamp; "
                         "flat: head-on, unlit, the map's colours as they are")
            ->check(CLI::IsMember({"perspective", "flat"}))
            ->capture_default_str();
    options->imageSizeOption =
        command
            ->add_option("--image-size", options->imageSize,
                         "Width of each image on the tiles, in scene units (metres); its height "
                         "follows from its shape, and it repeats across larger tiles")
            ->check(CLI::Range(kMinImageSize, kMaxImageSize))
            ->default_str("a board's length, a brick's or a square's side");
    options->bumpOption =
        command
            ->add_option("--bump", options->bump,
                         "Depth in scene units of the relief the map's bump stands for, from "
                         "black to white; 0 for none. Shown in perspective only")
            ->check(CLI::Range(0.0, kMaxBump))
            ->capture_default_str();
    command
        ->add_option("--seeds", options->seeds,
                     "A contact sheet: the same scene under each of these seeds (1,2,3 or 1-9), "
                     "each picture labelled with its seed")
        ->type_name("LIST");
    command->add_flag("--plain-bitmap", options->plainBitmap,
                      "Render the first image alone, as a plain bitmap texture, in place of the "
                      "map: what the map costs over what it wraps");
    command->add_flag("--time", options->time, "Print how long the rendering took");
    command
        ->add_option("--save", options->saveTo,
                     "Also write the settings and the image list to this file, for --load")
        ->type_name("FILE");
    command->add_option("--threads", options->threads, "Threads to render with; 0 for all cores")
        ->check(CLI::Range(0, 256))
        ->capture_default_str();
    command->add_flag("-q,--quiet", options->quiet, "No progress bar and no summary line");
    command->callback([options] { throw CLI::RuntimeError(runRender(*options)); });
}
