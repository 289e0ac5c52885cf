#include "tools/quiltra/commands/RenderCommand.h"

#include "host/Texmap.h"
#include "tools/quiltra/commands/PictureFlags.h"
#include "tools/quiltra/images/ImageOutputFile.h"
#include "tools/quiltra/images/OutputSafety.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/KeyChoice.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/render/ContactSheet.h"
#include "tools/quiltra/render/ImageSpans.h"
#include "tools/quiltra/render/LabelFont.h"
#include "tools/quiltra/render/SceneRenderer.h"
#include "tools/quiltra/render/WorkerThreads.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/reports/ProgressBar.h"
#include "tools/quiltra/reports/RenderSummary.h"
#include "tools/quiltra/scene/SceneLight.h"
#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingFlags.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>

namespace {

// Each picture of a contact sheet, unless told.
constexpr PictureSize kSheetPicture{320, 240};
// The most pictures a contact sheet holds.
constexpr std::size_t kMaxSeeds = 100;
constexpr int kMaxThreads = 256;
// The map's parameters that reach a plain bitmap: the bitmap the map wraps,
// with the filtering and blur the map gives it.
const char* const kPlainBitmapParameters[] = {"filtering", "blur"};

// What one picture of the render shows: each tile's file, and of them those
// the picture shows.
struct PicturePicks {
    std::vector<std::string> fileOfTile; // empty for none
    std::set<std::uint32_t> keys;        // of the tiles
};

class RenderCommand : public Command {
  public:
    RenderCommand(const PluginSession& p, const MapParameters& m)
        : plugin(p), map(m),
          flags(m, {kSceneSetting, kViewSetting, kSizeSetting, kImageSizeSetting, kBumpSetting}) {}

    const char* Name() const override { return "render"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    ExitStatus checkContext(const PictureSettings& settings);
    ExitStatus checkOutputs(const std::vector<std::string>& images) const;
    PicturePicks picksOf(const TileScene& scene, const PictureMap& picture) const;
    ExitStatus render(const PictureSettings& settings, PictureMap& picture, const PictureSize& size,
                      const std::vector<std::uint32_t>& seeds);

    const PluginSession& plugin;
    const MapParameters& map;
    PictureFlags flags;
    std::string output = "preview.png";
    std::string seedList;
    CLI::Option* seedsOption = nullptr;
    bool plainBitmap = false;
    bool time = false;
    std::string saveTo;
    int threads = 0;
    bool quiet = false;
};

void RenderCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "render", "Render a picture of a scene of tiles shaded with the map: in perspective,\n"
                  "lit by a lamp that brings out the map's bump, or flat and head-on.\n"
                  "With no images given, the built-in sample textures are used.");
    flags.AddTo(*command);
    command->add_option("-o,--output", output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    seedsOption =
        command
            ->add_option("--seeds", seedList,
                         "A contact sheet: the same scene under each of these seeds (1,2,3 or "
                         "1-9), each picture labelled with its seed; --size is each picture's "
                         "(default " +
                             pictureSizeText(kSheetPicture) +
                             "). Key 0 (the first brick, the first square's face) is the same "
                             "under every seed")
            ->type_name("LIST");
    command->add_flag("--plain-bitmap", plainBitmap,
                      "Render the first image alone, as a plain bitmap texture, in place of the "
                      "map: what the map costs over what it wraps");
    command->add_flag("--time", time, "Print how long the rendering took");
    command
        ->add_option("--save", saveTo,
                     "Also write the settings given (on the command line and in --load's file) "
                     "and the images to this file, for --load")
        ->type_name("FILE");
    command->add_option("--threads", threads, "Threads to render with; 0 for all cores")
        ->type_name("INTEGER")
        ->transform(ruleValidator(ValueRule::Integer(0, kMaxThreads)))
        ->capture_default_str();
    command->add_flag("-q,--quiet", quiet, "No progress bar and no summary line");
}

// Flags that would do nothing with the others are refused: the user meant
// something by them.
ExitStatus RenderCommand::checkContext(const PictureSettings& settings) {
    if (plainBitmap) {
        for (const Setting& setting : map.Settings()) {
            const bool reaches =
                std::find_if(std::begin(kPlainBitmapParameters), std::end(kPlainBitmapParameters),
                             [&](const char* name) { return setting.name == name; }) !=
                std::end(kPlainBitmapParameters);
            if (!reaches && flags.IsGiven(setting.name)) {
                return failWith(ExitStatus::badUsage,
                                "--" + setting.name +
                                    " does nothing with --plain-bitmap, which shows the first "
                                    "image untinted (only --filtering and --blur reach it)");
            }
        }
    }
    if (flags.IsGiven(kBumpSetting) && settings.ViewOf() == View::flat) {
        return failWith(ExitStatus::badUsage,
                        "--bump does nothing in the flat view, which is unlit: leave it out, or "
                        "give --view perspective");
    }
    return ExitStatus::done;
}

ExitStatus RenderCommand::checkOutputs(const std::vector<std::string>& images) const {
    std::string error;
    if (!pictureOutputIsSafe(output, images, flags.Folders(), flags.Recursive(), error)) {
        return failWith(ExitStatus::badUsage, error);
    }
    if (saveTo.empty()) {
        return ExitStatus::done;
    }
    if (const std::string input = inputNamed(saveTo, images); !input.empty()) {
        return failWith(ExitStatus::badUsage,
                        "--save: " + saveTo + " is one of the images read (" + input + ")");
    }
    if (isSameFile(saveTo, output)) {
        return failWith(ExitStatus::badUsage, "--save: " + saveTo + " is the output too");
    }
    if (!folderTakesFiles(saveTo, error)) {
        return failWith(ExitStatus::badUsage, "--save: " + error);
    }
    return ExitStatus::done;
}

PicturePicks RenderCommand::picksOf(const TileScene& scene, const PictureMap& picture) const {
    PicturePicks picks;
    for (const SceneTile& tile : scene.Tiles()) {
        if (plainBitmap) {
            picks.fileOfTile.push_back(picture.Table().front());
            continue;
        }
        const KeyChoice choice = choiceOfTile(picture, tile);
        picks.fileOfTile.push_back(choice.file);
        picks.keys.insert(choice.key);
    }
    return picks;
}

// The files of the tiles shown that can be read, and those that cannot.
void countShown(const std::vector<std::string>& fileOfTile, const std::vector<bool>& tilesShown,
                std::size_t& readable, std::size_t& unreadable) {
    std::set<std::string> files;
    for (std::size_t i = 0; i < fileOfTile.size(); ++i) {
        if ((tilesShown.empty() || tilesShown[i]) && !fileOfTile[i].empty()) {
            files.insert(fileOfTile[i]);
        }
    }
    readable = 0;
    for (const std::string& file : files) {
        readable += !IsUnreadableImage(file);
    }
    unreadable = files.size() - readable;
}

ExitStatus RenderCommand::render(const PictureSettings& settings, PictureMap& picture,
                                 const PictureSize& size, const std::vector<std::uint32_t>& seeds) {
    const bool sheet = !seeds.empty();
    const std::size_t pictureCount = sheet ? seeds.size() : 1;
    const TileScene scene(settings.Scene());
    Texmap* shaded = plainBitmap ? picture.Map().GetSubTexmap(0) : &picture.Map();

    // What each picture shows, known before the render but for the files
    // that fail as they are read.
    std::vector<PicturePicks> picks;
    ImageSpans spans(settings.ImageSize());
    std::vector<std::vector<ImageSpan>> spansOfPictures;
    std::size_t readable = 0;
    for (std::size_t i = 0; i < pictureCount; ++i) {
        if (sheet) {
            picture.Set(kSeedParameter, std::to_string(seeds[i]));
        }
        picks.push_back(picksOf(scene, picture));
        spansOfPictures.push_back(spans.Of(picks.back().fileOfTile));
        std::size_t unreadable = 0;
        std::size_t shown = 0;
        countShown(picks.back().fileOfTile, {}, shown, unreadable);
        readable += shown;
    }
    if (readable == 0) {
        return failWith(ExitStatus::failed,
                        "no image could be read for the picture; nothing written");
    }
    std::string error;
    if (!saveTo.empty() && !writeSettingsFile(saveTo, flags.FileSettings(), settings, error)) {
        return failWith(ExitStatus::failed, error);
    }

    const int threadCount = threads > 0 ? threads : processorCount();
    const View view = settings.ViewOf();
    std::unique_ptr<PictureCamera> camera;
    std::optional<SceneLight> light;
    if (view == View::flat) {
        camera = std::make_unique<OrthographicCamera>(scene, size.width, size.height);
    } else {
        const SceneStage stage = stageOf(scene);
        camera = std::make_unique<PerspectiveCamera>(stage, size.width, size.height);
        light.emplace(stage, scene);
    }
    const PictureFrame frame{&scene, camera.get(), size.width, size.height, view != View::flat};
    std::optional<ContactSheet> contactSheet;
    if (sheet) {
        contactSheet.emplace(static_cast<int>(seeds.size()), size.width, size.height);
    }
    std::vector<float> pixels = sheet ? contactSheet->Blank() : std::vector<float>();
    std::vector<bool> tilesShown;
    ProgressBar progress("Rendering", static_cast<long>(size.height * pictureCount), quiet);
    picture.Map().RenderBegin(0, 0);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < pictureCount; ++i) {
        if (sheet) {
            picture.Set(kSeedParameter, std::to_string(seeds[i]));
        }
        PictureShading shading;
        shading.scene = &scene;
        shading.map = shaded;
        shading.spans = spansOfPictures[i];
        shading.light = light ? &*light : nullptr;
        shading.bumpDepth = settings.Bump();
        RenderedPicture rendered = renderPicture(frame, shading, threadCount, progress);
        if (tilesShown.empty()) {
            tilesShown = rendered.tilesShown;
        }
        if (!sheet) {
            pixels = std::move(rendered.pixels);
            continue;
        }
        const std::string label = "seed " + std::to_string(seeds[i]);
        const int scale = std::max(1, size.height / 120);
        drawLabel(rendered.pixels, size.width, size.height, scale * 3, scale * 3, label, scale);
        contactSheet->Place(pixels, static_cast<int>(i), rendered.pixels);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    picture.Map().RenderEnd(0);
    progress.Finish();

    readable = 0;
    for (const PicturePicks& p : picks) {
        std::size_t shown = 0;
        std::size_t unreadable = 0;
        countShown(p.fileOfTile, {}, shown, unreadable);
        readable += shown;
    }
    if (readable == 0) {
        return failWith(ExitStatus::failed,
                        "no image could be read for the picture; nothing written");
    }
    const PictureSize written =
        sheet ? PictureSize{contactSheet->Width(), contactSheet->Height()} : size;
    if (!writeImageWhole(output, written.width, written.height, pixels, error)) {
        return failWith(ExitStatus::failed, error);
    }
    const std::size_t tileCount =
        static_cast<std::size_t>(std::count(tilesShown.begin(), tilesShown.end(), true));
    if (!quiet) {
        std::string line;
        if (sheet) {
            line = sheetSummaryLine(output, written, size, scene.Kind(), picture.Key(), seeds);
        } else if (plainBitmap) {
            line = plainBitmapSummaryLine(output, size, scene.Kind(), picture.Table().front(),
                                          tileCount);
        } else {
            PictureSummary summary;
            summary.output = output;
            summary.size = size;
            summary.scene = scene.Kind();
            summary.key = picture.Key();
            countShown(picks.front().fileOfTile, tilesShown, summary.imagesShown,
                       summary.unreadableShown);
            summary.imagesGiven = picture.Table().size();
            summary.tilesShown = tileCount;
            std::set<std::uint32_t> keysShown;
            for (std::size_t t = 0; t < tilesShown.size(); ++t) {
                if (tilesShown[t]) {
                    keysShown.insert(scene.Tiles()[t].KeyBy(summary.key));
                }
            }
            summary.oneKey = keysShown.size() == 1;
            line = summaryLine(summary);
        }
        std::printf("%s\n", line.c_str());
    }
    if (time) {
        std::printf("render time: %.3f s for %zu picture%s of %dx%d on %d thread%s\n", took.count(),
                    pictureCount, pictureCount == 1 ? "" : "s", size.width, size.height,
                    threadCount, threadCount == 1 ? "" : "s");
    }
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

ExitStatus RenderCommand::Run() {
    // Everything the user asked for is checked before any work is done.
    PictureSettings settings;
    ImageList images;
    ExitStatus status = flags.Read(settings, images);
    if (status != ExitStatus::done || (status = checkContext(settings)) != ExitStatus::done) {
        return status;
    }
    std::vector<std::uint32_t> seeds;
    if (seedsOption->count() > 0) {
        const auto list = parseKeyList(seedList, kMaxSeeds);
        const ValueRule seedRule = findSetting(map.Settings(), kSeedParameter)->rule;
        if (!list) {
            return failWith(ExitStatus::badUsage,
                            "--seeds expects up to " + std::to_string(kMaxSeeds) +
                                " seeds, as a list 1,2,3 or a range 1-9, got \"" + seedList + "\"");
        }
        for (const std::uint32_t seed : *list) {
            if (!seedRule.Read(std::to_string(seed))) {
                return failWith(ExitStatus::badUsage, "--seeds: " + std::to_string(seed) +
                                                          ": a seed is " + seedRule.Takes());
            }
        }
        if (flags.IsGiven(kSeedParameter)) {
            return failWith(ExitStatus::badUsage, "--seeds: give either --seed or --seeds");
        }
        if (!saveTo.empty()) {
            return failWith(ExitStatus::badUsage,
                            "--save: a sheet of seeds is not saved; save the seed you pick "
                            "with --seed N --save FILE");
        }
        if (plainBitmap) {
            return failWith(ExitStatus::badUsage,
                            "--plain-bitmap: a plain bitmap has no seed to vary; leave out "
                            "--seeds");
        }
        seeds = *list;
    }
    const PictureSize size =
        !seeds.empty() && !settings.IsSet(kSizeSetting) ? kSheetPicture : settings.Size();
    if (!seeds.empty()) {
        const ContactSheet sheet(static_cast<int>(seeds.size()), size.width, size.height);
        if (sheet.Width() > kMaxPictureSide || sheet.Height() > kMaxPictureSide) {
            return failWith(ExitStatus::badUsage,
                            "--size: a sheet of " + std::to_string(seeds.size()) + " pictures of " +
                                pictureSizeText(size) + " would be " +
                                std::to_string(sheet.Width()) + "x" +
                                std::to_string(sheet.Height()) + ", more than " +
                                std::to_string(kMaxPictureSide) + " pixels a side");
        }
    }
    if ((status = checkOutputs(images.images)) != ExitStatus::done) {
        return status;
    }
    const RandomizeBy sceneKey = sceneEntry(settings.Scene()).key;
    std::unique_ptr<PictureMap> picture;
    if ((status = flags.MakeMap(plugin, settings, images, &sceneKey, picture)) !=
        ExitStatus::done) {
        return status;
    }
    if (plainBitmap && picture->Table().empty()) {
        return failWith(ExitStatus::failed, "--plain-bitmap: no image to make a plain bitmap of");
    }
    return render(settings, *picture, size, seeds);
}

} // namespace

std::unique_ptr<Command> renderCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<RenderCommand>(plugin, map);
}
