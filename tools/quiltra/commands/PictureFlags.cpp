/*
 * Builds and reads the flags shared by the commands that make a map for a picture: image sources,
 * a --load settings file, scene and image settings, the map's parameters and per-file colour
 * spaces. Read must come before MakeMap. Read resolves the settings, with flags over the file over
 * the defaults, gathers the images and stores warnings. MakeMap reports those warnings only once
 * the command has found nothing to refuse, then makes the map.
 */
#include "tools/quiltra/commands/PictureFlags.h"

#include "host/scenes/SceneFile.h"
#include "ref.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/plugin/ToolFolder.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/ImageSettings.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace {

// Whether the file is a scene file, as the host reads them.
bool isSceneFile(const std::string& path) {
    // Tries to open the path as a scene. Loading messages go into a local list that is then
    // dropped, and a loaded scene is released at once.
    std::string ignored;
    std::vector<std::string> quiet;
    ReferenceTarget* scene = LoadScene(path, ignored, &quiet);
    if (!scene) {
        return false;
    }
    scene->DeleteMe();
    return true;
}

} // namespace

// Scene settings become flags only when named. Every scene setting, image setting and map
// parameter still goes into fileSettings, so a settings file is read whole whatever the command
// offers.
PictureFlags::PictureFlags(const MapParameters& m, const std::vector<std::string>& names) : map(m) {
    for (const Setting& setting : sceneSettings()) {
        if (std::find(names.begin(), names.end(), setting.name) != names.end()) {
            settings.push_back(setting);
        }
        fileSettings.push_back(setting);
    }
    for (const Setting& setting : imageSettings()) {
        settings.push_back(setting);
        fileSettings.push_back(setting);
    }
    const bool showsAScene = std::find(names.begin(), names.end(), kSceneSetting) != names.end();
    for (const Setting& setting : map.Settings()) {
        settings.push_back(setting);
        fileSettings.push_back(setting);
        // For a scene picture, the key parameter loses its fixed default, so an unset key follows
        // the scene's own key kind.
        if (showsAScene && setting.name == kKeyParameter) {
            // A picture of a scene is keyed by what varies over its tiles.
            settings.back().defaultText.clear();
            settings.back().defaultTold = "the scene's key: object for planks, face for bricks, "
                                          "material for grid";
        }
    }
}

void PictureFlags::AddTo(CLI::App& command) {
    // Positional files keep their order, and each becomes one sub-map.
    command.add_option("images", sources.files, "Image files, one sub-map each, in order")
        ->type_name("FILE");
    command
        .add_option("--dir", sources.folders,
                    "Every image file of this folder (repeat for more folders), sorted by name "
                    "as people sort names; hidden files are left out")
        ->type_name("DIR")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_flag("-r,--recursive", sources.recursive,
                     "With --dir: the images of the folders' sub-folders too");
    command
        .add_option("--load", loadFrom,
                    "Take the settings and images of this file (written by render --save); "
                    "flags and images given here win")
        ->type_name("FILE");
    // Adds a flag for each setting in settings, the subset built by the constructor.
    flags.Add(command, settings);
    command
        .add_option("--" + std::string(kFileColorSpacesOption), fileColorSpaces,
                    "One image's file in its own colour space (srgb or linear), over "
                    "--input-colorspace (repeat for more files)")
        ->type_name("FILE=SPACE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.footer(kVariationHelp);
}

ExitStatus PictureFlags::Read(PictureSettings& read, ImageList& images) {
    // Images are opened from here on: listing a folder reads their headers.
    KeepLibraryMessagesFromUser();
    WatchUnreadableImages(TellWarning);
    PictureSettings fromFile;
    // Cleared so that a second Read does not repeat the warnings of the first.
    warnings.clear();
    if (!loadFrom.empty()) {
        std::string error;
        const SettingsReadResult result =
            readSettingsFile(loadFrom, fileSettings, fromFile, warnings, error);
        // A file that is not a settings file but does load as a scene gets its own message,
        // pointing to the command that takes scene files.
        if (result == SettingsReadResult::notSettings && isSceneFile(loadFrom)) {
            return failWith(ExitStatus::badUsage,
                            "--load: " + loadFrom +
                                " is a scene file, as sample --save writes, which only sample "
                                "--load takes; this command takes a settings file, as render "
                                "--save writes");
        }
        if (result != SettingsReadResult::read) {
            return failWith(ExitStatus::badUsage, "--load: " + error);
        }
    }
    ImageSources given = sources;
    // The file's image list and the samples folder are handed to gatherImages, which weighs them
    // against the images and folders given as flags.
    given.fromSettings = fromFile.images;
    given.samples = sampleTexturesFolder();
    // Checked after the file is read but before images are gathered, since --recursive has no
    // meaning without a --dir.
    if (sources.recursive && sources.folders.empty()) {
        return failWith(ExitStatus::badUsage,
                        "--recursive reads the sub-folders of --dir: give a folder with --dir");
    }
    std::string error;
    if (!gatherImages(given, images, error)) {
        return failWith(ExitStatus::badUsage, error);
    }
    for (const std::string& line : images.leftOut) {
        warnings.push_back("left out: " + line);
    }
    read = fromFile;
    // Values given as flags override those from the file; the defaults fill whatever neither
    // gives.
    read.Merge(flags.Given());
    const std::string option = "--" + std::string(kFileColorSpacesOption);
    for (const std::string& text : fileColorSpaces) {
        const auto said = readFileColorSpace(text, error);
        if (!said) {
            return failWith(ExitStatus::badUsage, option + " " + error);
        }
        read.fileColorSpaces.push_back(*said);
    }
    // Each per-file colour space, whether from the file or from the flags, must match one of the
    // gathered images under sameImagePath; otherwise it is refused.
    for (const auto& [file, space] : read.fileColorSpaces) {
        if (std::none_of(
                images.images.begin(), images.images.end(),
                [&file](const std::string& image) { return sameImagePath(file, image); })) {
            return failWith(ExitStatus::badUsage,
                            option + ": " + file + " is not one of the images given");
        }
    }
    // Left empty when the samples stand in, so saved settings do not list the sample files.
    read.images =
        images.usesSamples ? std::nullopt : std::optional<std::vector<std::string>>(images.images);
    return ExitStatus::done;
}

ExitStatus PictureFlags::MakeMap(const PluginSession& plugin, const PictureSettings& settings,
                                 const ImageList& images, const RandomizeBy* sceneKey,
                                 std::unique_ptr<PictureMap>& made) const {
    // Warnings stored by Read are reported only now, after the command's own refusals have passed.
    for (const std::string& warning : warnings) {
        TellWarning(warning);
    }
    // The image limits from the settings are applied before the map is made and its images are
    // loaded.
    applyImageLimits(settings);
    made = PictureMap::Make(plugin, map, settings, images.images, sceneKey);
    return made ? ExitStatus::done : failWith(ExitStatus::failed, "out of memory creating the map");
}
