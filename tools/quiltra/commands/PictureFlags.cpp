#include "tools/quiltra/commands/PictureFlags.h"

#include "host/ReferenceTarget.h"
#include "host/SceneFile.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace {

// Whether the file is a scene file, as the host reads them.
bool isSceneFile(const std::string& path) {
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

PictureFlags::PictureFlags(const MapParameters& map, const std::vector<std::string>& names) {
    for (const Setting& setting : sceneSettings()) {
        if (std::find(names.begin(), names.end(), setting.name) != names.end()) {
            settings.push_back(setting);
        }
        fileSettings.push_back(setting);
    }
    for (const Setting& setting : map.Settings()) {
        settings.push_back(setting);
        fileSettings.push_back(setting);
    }
}

void PictureFlags::AddTo(CLI::App& command) {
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
    flags.Add(command, settings);
}

ExitStatus PictureFlags::Read(PictureSettings& read, ImageList& images) const {
    PictureSettings fromFile;
    if (!loadFrom.empty()) {
        std::vector<std::string> warnings;
        std::string error;
        const SettingsReadResult result =
            readSettingsFile(loadFrom, fileSettings, fromFile, warnings, error);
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
        for (const std::string& warning : warnings) {
            TellWarning(warning);
        }
    }
    ImageSources given = sources;
    given.fromSettings = fromFile.images;
    if (sources.recursive && sources.folders.empty()) {
        return failWith(ExitStatus::badUsage,
                        "--recursive reads the sub-folders of --dir: give a folder with --dir");
    }
    std::string error;
    if (!gatherImages(given, images, error)) {
        return failWith(ExitStatus::badUsage, error);
    }
    for (const std::string& line : images.leftOut) {
        TellWarning("left out: " + line);
    }
    read = fromFile;
    read.Merge(flags.Given());
    read.images =
        images.usesSamples ? std::nullopt : std::optional<std::vector<std::string>>(images.images);
    return ExitStatus::done;
}
