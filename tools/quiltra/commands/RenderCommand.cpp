/*
 * Implements the render command, which turns a scene of tiles shaded with the map into one
 * picture, or into a contact sheet of the same scene under several seeds. Run reads the picture
 * flags, refuses combinations that would do nothing, and checks any --seeds list, the sheet's size
 * and the output paths. Only then does it have the flags build the map and pass control to
 * renderAndWrite. renderAndWrite plans every picture, stops if no readable image would show,
 * writes --save, renders, checks readability again, then writes the file and reports. plan and
 * render both set the seed on the one shared PictureMap, so render must set it again before it
 * shades each picture.
 */
#include "tools/quiltra/commands/RenderCommand.h"

#include "host/windows/HostThreads.h"
#include "imtl.h"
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
// Upper bound of the range that --threads is checked against when the command line is parsed.
constexpr int kMaxThreads = 256;
// The map's parameters that reach a plain bitmap: the bitmap the map wraps,
// with the filtering and blur the map gives it.
const char* const kPlainBitmapParameters[] = {"filtering", "blur"};

// What one picture of the render shows, known before it is rendered: the
// file of each tile (empty for none) and how each tile's image lies on it.
struct PicturePlan {
    // One entry per tile, in the order of scene.Tiles(), so tilesShown and the summary can match
    // tiles by index.
    std::vector<std::string> fileOfTile;
    // Built by ImageSpans::Of from fileOfTile, with the image size the settings give.
    std::vector<ImageSpan> spans;
};

// The pictures rendered, as the file will hold them.
struct Rendered {
    // The whole single picture or the whole contact sheet, laid out as writeImageWhole takes it
    // with size and channels.
    std::vector<float> pixels;
    int channels = 3; // 4 with alpha
    // The size passed to render, or the full sheet's size when seeds are given.
    PictureSize size;
    // summary reads this against plans.front(), which is the plan of the same picture.
    std::vector<bool> tilesShown; // of the first picture
    // Measured on the steady clock from just before the first picture is shaded until the last is
    // placed; planning and writing are not counted.
    double seconds = 0.0;
};

class RenderCommand : public Command {
  public:
    // plugin and map are kept as references, so both must outlive the command. The flags get the
    // map's parameters and these scene settings.
    RenderCommand(const PluginSession& p, const MapParameters& m)
        : plugin(p), map(m),
          flags(m, {kSceneSetting, kViewSetting, kSizeSetting, kImageSizeSetting, kBumpSetting}) {}

    const char* Name() const override { return "render"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    ExitStatus checkContext(const PictureSettings& settings);
    ExitStatus checkOutputs(const std::vector<std::string>& images) const;
    std::vector<PicturePlan> plan(const PictureSettings& settings, const TileScene& scene,
                                  PictureMap& picture,
                                  const std::vector<std::uint32_t>& seeds) const;
    Rendered render(const PictureSettings& settings, const TileScene& scene, PictureMap& picture,
                    const PictureSize& size, const std::vector<std::uint32_t>& seeds,
                    const std::vector<PicturePlan>& plans, int threadCount) const;
    std::string summary(const TileScene& scene, const PictureMap& picture, const PictureSize& size,
                        const std::vector<std::uint32_t>& seeds,
                        const std::vector<PicturePlan>& plans, const Rendered& rendered) const;
    ExitStatus renderAndWrite(const PictureSettings& settings, PictureMap& picture,
                              const PictureSize& size, const std::vector<std::uint32_t>& seeds);

    const PluginSession& plugin;
    const MapParameters& map;
    PictureFlags flags;
    // Its extension picks the format, and keepsAlpha checks that format against --alpha.
    std::string output = "preview.png";
    std::string seedList;
    // Kept so that Run can ask whether --seeds was given at all, which seedList's text alone
    // cannot tell.
    CLI::Option* seedsOption = nullptr;
    bool plainBitmap = false;
    bool time = false;
    bool alpha = false;
    std::string saveTo;
    // 0 is replaced by HostProcessorCount() in renderAndWrite.
    int threads = 0;
    bool quiet = false;
};

// Registers the shared picture flags first, then this command's own options, all bound to members
// that Run reads after parsing.
void RenderCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "render", "Render a picture of a scene of tiles shaded with the map: in perspective,\n"
                  "lit by a lamp that brings out the map's bump, or flat and head-on.\n"
                  "With no images given, the built-in sample textures are used.");
    flags.AddTo(*command);
    command->add_option("-o,--output", output, "Picture file; its extension names the format")
        ->type_name("FILE")
        ->capture_default_str();
    // The option is kept so that its count can be read after parsing.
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
    command->add_flag("--alpha", alpha,
                      "Write an alpha channel (" + alphaFormatsText() +
                          "): the scene's background transparent. The map's colours are "
                          "opaque, as it gives them to the renderer");
    command
        ->add_option("--save", saveTo,
                     "Also write the settings given (on the command line and in --load's file) "
                     "and the images to this file, for --load")
        ->type_name("FILE");
    // The transform rejects values outside 0 to kMaxThreads while the command line is parsed,
    // before Run starts.
    command->add_option("--threads", threads, "Threads to render with; 0 for all cores")
        ->type_name("INTEGER")
        ->transform(ruleValidator(ValueRule::Integer(0, kMaxThreads)))
        ->capture_default_str();
    command->add_flag("-q,--quiet", quiet, "No progress bar and no summary line");
}

// Flags that would do nothing with the others are refused: the user meant
// something by them.
ExitStatus RenderCommand::checkContext(const PictureSettings& settings) {
    // Every map setting given on the command line is checked, except filtering and blur. For
    // example, --seed with --plain-bitmap is refused, but --blur is accepted.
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
    // The format is judged from the output name, so writing --alpha to a format that holds no
    // alpha fails here, before any rendering.
    if (alpha && !keepsAlpha(output)) {
        return failWith(ExitStatus::badUsage, "--alpha: " + output +
                                                  " is of a format that holds no alpha; write " +
                                                  alphaFormatsText());
    }
    // The flat view has no light, as render shows, so a bump depth given there would have no
    // effect.
    if (flags.IsGiven(kBumpSetting) && settings.ViewOf() == View::flat) {
        return failWith(ExitStatus::badUsage,
                        "--bump does nothing in the flat view, which is unlit: leave it out, or "
                        "give --view perspective");
    }
    // Reached only when no conflicting combination was found.
    return ExitStatus::done;
}

// Runs before the map is built, so a bad path costs no work. The output is checked first; --save
// is checked only when given, against the images read, the output and its folder.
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

// The files of the tiles shown (all where shown is empty) that can be read,
// and those that cannot.
void countShown(const std::vector<std::string>& fileOfTile, const std::vector<bool>& shown,
                std::size_t& readable, std::size_t& unreadable) {
    // The set counts each file once, however many tiles show it. For example, tiles showing a.png,
    // a.png, nothing and an unreadable b.png give readable 1 and unreadable 1.
    std::set<std::string> files;
    for (std::size_t i = 0; i < fileOfTile.size(); ++i) {
        if ((shown.empty() || shown[i]) && !fileOfTile[i].empty()) {
            files.insert(fileOfTile[i]);
        }
    }
    readable = 0;
    for (const std::string& file : files) {
        // The bool adds 0 or 1.
        readable += !IsUnreadableImage(file);
    }
    // Whatever is not readable, out of the distinct files.
    unreadable = files.size() - readable;
}

// Whether any picture would show an image that can be read.
bool showsAnImage(const std::vector<PicturePlan>& plans) {
    // Every tile counts here, because the shown mask passed is empty. The search stops at the
    // first plan with a readable file.
    for (const PicturePlan& plan : plans) {
        std::size_t readable = 0;
        std::size_t unreadable = 0;
        countShown(plan.fileOfTile, {}, readable, unreadable);
        if (readable > 0) {
            return true;
        }
    }
    return false;
}

std::vector<PicturePlan> RenderCommand::plan(const PictureSettings& settings,
                                             const TileScene& scene, PictureMap& picture,
                                             const std::vector<std::uint32_t>& seeds) const {
    // Always makes at least one plan, since a render without seeds is still one picture.
    std::vector<PicturePlan> plans(std::max<std::size_t>(seeds.size(), 1));
    ImageSpans spans(settings.ImageSize());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!seeds.empty()) {
            // The seed must be on the map before tiles are chosen, because choiceOfTile reads the
            // map. The map is left at the last seed, which is why render sets it again.
            picture.Set(kSeedParameter, std::to_string(seeds[i]));
        }
        for (const SceneTile& tile : scene.Tiles()) {
            // In plain-bitmap mode every tile shows the table's first image; Run has already
            // refused an empty table.
            plans[i].fileOfTile.push_back(plainBitmap ? picture.Table().front()
                                                      : choiceOfTile(picture, tile).file);
        }
        // The spans depend only on the files chosen, so they are known before rendering.
        plans[i].spans = spans.Of(plans[i].fileOfTile);
    }
    return plans;
}

Rendered RenderCommand::render(const PictureSettings& settings, const TileScene& scene,
                               PictureMap& picture, const PictureSize& size,
                               const std::vector<std::uint32_t>& seeds,
                               const std::vector<PicturePlan>& plans, int threadCount) const {
    std::unique_ptr<PictureCamera> camera;
    std::optional<SceneLight> light;
    // The flat view uses an orthographic camera and no light. The perspective view builds a stage,
    // which positions both the camera and the lamp.
    if (settings.ViewOf() == View::flat) {
        camera = std::make_unique<OrthographicCamera>(scene, size.width, size.height);
    } else {
        const SceneStage stage = stageOf(scene);
        camera = std::make_unique<PerspectiveCamera>(stage, size.width, size.height);
        light.emplace(stage, scene);
    }
    // The last field is true exactly when a lamp exists, that is, in the perspective view.
    const PictureFrame frame{&scene, camera.get(), size.width, size.height, light.has_value()};
    std::optional<ContactSheet> sheet;
    Rendered rendered;
    rendered.size = size;
    // With seeds, pixels start as the sheet's blank canvas and size becomes the sheet's, while
    // each picture is still rendered at the size passed in.
    if (!seeds.empty()) {
        sheet.emplace(static_cast<int>(seeds.size()), size.width, size.height);
        rendered.pixels = sheet->Blank();
        rendered.size = {sheet->Width(), sheet->Height()};
    }
    // The bar counts rows over all pictures: 9 seeds at 240 rows each make 2160 steps.
    ProgressBar progress("Rendering", static_cast<long>(size.height * plans.size()), quiet);
    // One RenderBegin and RenderEnd pair brackets all the pictures, not each one.
    picture.Map().RenderBegin(0, 0);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (sheet) {
            // Resets the seed that plan left at the last value, so that picture i matches
            // plans[i].
            picture.Set(kSeedParameter, std::to_string(seeds[i]));
        }
        PictureShading shading;
        shading.scene = &scene;
        // In plain-bitmap mode the first sub-map is shaded directly, skipping the map's own work.
        shading.map = plainBitmap ? picture.Map().GetSubTexmap(0) : &picture.Map();
        shading.spans = plans[i].spans;
        shading.light = light ? &*light : nullptr;
        shading.bumpDepth = settings.Bump();
        shading.alpha = alpha;
        RenderedPicture one = renderPicture(frame, shading, threadCount, progress);
        // Only the first picture's visible tiles are kept; with seeds they come from the first
        // seed's render.
        if (i == 0) {
            rendered.tilesShown = one.tilesShown;
        }
        // A single picture is moved whole into the result, including its channel count. A sheet
        // keeps the default 3 channels, and Run refuses --alpha with --seeds.
        if (!sheet) {
            rendered.pixels = std::move(one.pixels);
            rendered.channels = one.channels;
            continue;
        }
        const std::string label = "seed " + std::to_string(seeds[i]);
        // The label grows with the picture: a height of 240 gives scale 2 and a label at (6, 6). A
        // height under 240 gives scale 1.
        const int scale = std::max(1, size.height / 120);
        drawLabel(one.pixels, size.width, size.height, scale * 3, scale * 3, label, scale);
        // Copies the labelled picture into slot i of the sheet.
        sheet->Place(rendered.pixels, static_cast<int>(i), one.pixels);
    }
    rendered.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    picture.Map().RenderEnd(0);
    progress.Finish();
    return rendered;
}

std::string RenderCommand::summary(const TileScene& scene, const PictureMap& picture,
                                   const PictureSize& size, const std::vector<std::uint32_t>& seeds,
                                   const std::vector<PicturePlan>& plans,
                                   const Rendered& rendered) const {
    const std::vector<bool>& shown = rendered.tilesShown;
    // Counts the tiles visible in the first picture.
    const std::size_t tileCount =
        static_cast<std::size_t>(std::count(shown.begin(), shown.end(), true));
    // A sheet or a plain bitmap each gets its own shorter line. The full count below is only for a
    // single rendered map.
    if (!seeds.empty()) {
        return sheetSummaryLine(output, rendered.size, size, scene.Kind(), picture.Key(), seeds);
    }
    if (plainBitmap) {
        return plainBitmapSummaryLine(output, size, scene.Kind(), picture.Table().front(),
                                      tileCount);
    }
    PictureSummary line;
    line.output = output;
    line.size = size;
    line.scene = scene.Kind();
    line.key = picture.Key();
    // Counts only files on tiles that were visible, with readable and unreadable files counted
    // apart.
    countShown(plans.front().fileOfTile, shown, line.imagesShown, line.unreadableShown);
    line.imagesGiven = picture.Table().size();
    line.tilesShown = tileCount;
    std::set<std::uint32_t> keysShown;
    // Collects the key of each visible tile under the map's key choice. oneKey is true when every
    // visible tile shares one key.
    for (std::size_t t = 0; t < shown.size(); ++t) {
        if (shown[t]) {
            keysShown.insert(scene.Tiles()[t].KeyBy(line.key));
        }
    }
    line.oneKey = keysShown.size() == 1;
    return summaryLine(line);
}

ExitStatus RenderCommand::renderAndWrite(const PictureSettings& settings, PictureMap& picture,
                                         const PictureSize& size,
                                         const std::vector<std::uint32_t>& seeds) {
    // Builds the scene that both plan and render use.
    const TileScene scene(settings.Scene());
    // Files the host could not open are known by now; those that fail
    // while they are read, only once the render has read them.
    const std::vector<PicturePlan> plans = plan(settings, scene, picture, seeds);
    const char* const nothing = "no image could be read for the picture; nothing written";
    // Checked before --save is written and before any rendering, so nothing is produced when no
    // image can show.
    if (!showsAnImage(plans)) {
        return failWith(ExitStatus::failed, nothing);
    }
    std::string error;
    // Written before rendering, and only after the first readability check has passed.
    if (!saveTo.empty() && !writeSettingsFile(saveTo, flags.FileSettings(), settings, error)) {
        return failWith(ExitStatus::failed, error);
    }
    const int threadCount = threads > 0 ? threads : HostProcessorCount();
    const Rendered rendered = render(settings, scene, picture, size, seeds, plans, threadCount);
    // Checked again because files that fail while being read are known only after the render. When
    // nothing readable remains, no picture file is written.
    if (!showsAnImage(plans)) {
        return failWith(ExitStatus::failed, nothing);
    }
    // Writes the sheet's size or the picture's size, whichever render produced.
    if (!writeImageWhole(output, rendered.size.width, rendered.size.height, rendered.pixels, error,
                         rendered.channels)) {
        return failWith(ExitStatus::failed, error);
    }
    if (!quiet) {
        // The summary goes to stdout, one line.
        std::printf("%s\n", summary(scene, picture, size, seeds, plans, rendered).c_str());
    }
    if (time) {
        const std::size_t count = plans.size();
        // Example: "render time: 1.234 s for 9 pictures of 320x240 on 8 threads", where the size
        // is each picture's, not the sheet's.
        std::printf("render time: %.3f s for %zu picture%s of %dx%d on %d thread%s\n",
                    rendered.seconds, count, count == 1 ? "" : "s", size.width, size.height,
                    threadCount, threadCount == 1 ? "" : "s");
    }
    // A failed flush, such as a closed stdout, makes the whole command fail even though the file
    // was written.
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

ExitStatus RenderCommand::Run() {
    // Everything the user asked for is checked before any work is done.
    PictureSettings settings;
    ImageList images;
    // The assignment inside the condition runs checkContext only when Read succeeded, and status
    // keeps whichever check failed.
    ExitStatus status = flags.Read(settings, images);
    if (status != ExitStatus::done || (status = checkContext(settings)) != ExitStatus::done) {
        return status;
    }
    std::vector<std::uint32_t> seeds;
    if (seedsOption->count() > 0) {
        // Takes a list or a range of at most kMaxSeeds seeds.
        const auto list = parseKeyList(seedList, kMaxSeeds);
        // Each seed must pass the map's own rule for its seed parameter, read from the seed's
        // text.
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
        // Checks for --seeds combined with options it cannot go with: --seed, --save,
        // --plain-bitmap and --alpha each make the command fail.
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
        if (alpha) {
            return failWith(ExitStatus::badUsage,
                            "--alpha: a sheet of seeds is written without alpha; leave out "
                            "--alpha, or render the seed you pick with --seed N");
        }
        seeds = *list;
    }
    // A sheet defaults to pictures of kSheetPicture unless --size was set; a single picture always
    // takes the settings' size.
    const PictureSize size =
        !seeds.empty() && !settings.IsSet(kSizeSetting) ? kSheetPicture : settings.Size();
    if (!seeds.empty()) {
        // A sheet is built here only to measure it, so that an oversized sheet is refused before
        // any map is made.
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
    // Output paths are checked before the map is built.
    if ((status = checkOutputs(images.images)) != ExitStatus::done) {
        return status;
    }
    // The scene's key is passed to MakeMap by pointer.
    const RandomizeBy sceneKey = sceneEntry(settings.Scene()).key;
    std::unique_ptr<PictureMap> picture;
    if ((status = flags.MakeMap(plugin, settings, images, &sceneKey, picture)) !=
        ExitStatus::done) {
        return status;
    }
    // plan and summary both take the table's first entry in this mode, so an empty table is
    // refused here.
    if (plainBitmap && picture->Table().empty()) {
        return failWith(ExitStatus::failed, "--plain-bitmap: no image to make a plain bitmap of");
    }
    return renderAndWrite(settings, *picture, size, seeds);
}

} // namespace

// The only way code outside this file can get the command.
std::unique_ptr<Command> renderCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<RenderCommand>(plugin, map);
}
