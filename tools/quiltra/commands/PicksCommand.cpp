/*
 * Adds the picks sub-command, which reports the image and tint each key or each scene tile gets,
 * without rendering. Run checks --keys against the scene-only flags, reads the settings and images
 * through PictureFlags, makes the map, then builds one row per key or per tile. Each picked file
 * is then read whole, once, so that damaged images are reported before the table or JSON goes to
 * stdout.
 */
#include "tools/quiltra/commands/PicksCommand.h"

#include "tools/quiltra/commands/PictureFlags.h"
#include "tools/quiltra/images/ImageReader.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/reports/PicksReport.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <set>

namespace {

class PicksCommand : public Command {
  public:
    // Of the scene's settings, only the scene itself is offered as a flag; the rest can still come
    // from a settings file.
    PicksCommand(const PluginSession& p, const MapParameters& m)
        : plugin(p), flags(m, {kSceneSetting}) {}

    const char* Name() const override { return "picks"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    const PluginSession& plugin;
    PictureFlags flags;
    std::string keyList;
    // Kept so Run can tell whether --keys was given at all; an empty list given explicitly is
    // still parsed and refused.
    CLI::Option* keysOption = nullptr;
    bool asJson = false;
};

void PicksCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "picks", "Which image and tint each key gets: for --keys, or else for every tile of the\n"
                 "scene, row by row from the top, each row from the left. Takes images as\n"
                 "render does, and reads each image picked whole, to tell of those that cannot\n"
                 "be read. Prints a tab-separated table with a header line, or --json:\n"
                 "pick is the index in the map's table, from 0 (-1 for none); gamma the\n"
                 "exponent; hue the shift in degrees; saturation the scale of the image's own\n"
                 "saturation in percent, as it acts (a scale below 0 gives grey, as 0 does).");
    flags.AddTo(*command);
    keysOption = command
                     ->add_option("--keys", keyList,
                                  "Keys as a range 1-1000 or a list 3,7,9, in place of the "
                                  "scene's tiles; each key stands for a material, an object and "
                                  "a face alike")
                     ->type_name("LIST");
    command->add_flag("--json", asJson, "An array of objects, one per row, as JSON");
}

// The steps run in order: refusals first, then Read, then MakeMap, so a usage error is reported
// before the map is built.
ExitStatus PicksCommand::Run() {
    std::optional<std::vector<std::uint32_t>> keys;
    if (keysOption->count() > 0) {
        if (!(keys = parseKeyList(keyList))) {
            return failWith(ExitStatus::badUsage,
                            "--keys expects " + keyListRule() + ", got \"" + keyList + "\"");
        }
        // With --keys there are no tiles, so the scene and key-kind flags would have no effect,
        // and they are refused.
        for (const char* sceneOnly : {kSceneSetting, kKeyParameter}) {
            if (flags.IsGiven(sceneOnly)) {
                return failWith(ExitStatus::badUsage,
                                std::string("--") + sceneOnly +
                                    " does nothing with --keys, which list keys, not tiles: each "
                                    "key stands for a material, an object and a face alike");
            }
        }
    }
    PictureSettings settings;
    ImageList images;
    if (const ExitStatus status = flags.Read(settings, images); status != ExitStatus::done) {
        return status;
    }
    const TileScene scene(settings.Scene());
    // The scene kind's own key kind, passed to the map as the key to use when none is given.
    const RandomizeBy sceneKey = sceneEntry(scene.Kind()).key;
    std::unique_ptr<PictureMap> picture;
    if (const ExitStatus status = flags.MakeMap(plugin, settings, images, &sceneKey, picture);
        status != ExitStatus::done) {
        return status;
    }
    std::vector<PicksRow> rows;
    if (keys) {
        for (const std::uint32_t key : *keys) {
            // Key rows carry no tile; the report leaves out the tile columns when keys were
            // listed.
            rows.push_back({nullptr, choiceOfKey(*picture, key)});
        }
    } else {
        for (const SceneTile& tile : scene.Tiles()) {
            rows.push_back({&tile, choiceOfTile(*picture, tile)});
        }
    }
    // The images picked, read whole as a render reads them: a file that
    // opens but is damaged inside shows black too.
    std::set<std::string> checked;
    for (const PicksRow& row : rows) {
        const std::string& file = row.choice.file;
        // The set ensures each file is read at most once. Empty names (no pick) and files already
        // marked unreadable are skipped, so each bad file is reported once.
        if (!file.empty() && checked.insert(file).second && !IsUnreadableImage(file)) {
            if (const std::optional<std::string> why = whyImageCannotBeRead(file)) {
                TellUnreadableImage(file, *why);
            }
        }
    }
    const std::string report = asJson ? picksJson(rows, !keys) : picksTable(rows, !keys);
    std::fwrite(report.data(), 1, report.size(), stdout);
    // A failed flush of stdout, such as a closed pipe, turns into the failed status.
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

} // namespace

// The command holds references to plugin and map, so both must outlive it.
std::unique_ptr<Command> picksCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<PicksCommand>(plugin, map);
}
