/*
 * Builds the list of images a picture's map uses, in a fixed order: the files given one by one,
 * then each --dir folder's images. When that yields nothing, the settings file's list is used;
 * when that is empty too, the samples folder is listed without recursion. On Windows, paths the
 * host cannot open are then moved to leftOut. The list is reset on entry, and leftOut collects the
 * notes from every source.
 */
#include "tools/quiltra/images/ImageList.h"

#include "tools/quiltra/images/ImageFolder.h"
#include "tools/quiltra/images/ImageNames.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Any folder that yields no images fails the whole gathering. The error carries a hint when its
// sub-folders hold images.
bool addFolder(const std::string& folder, bool recursive, ImageList& list, std::string& error) {
    FolderImages found;
    if (!listImageFolder(folder, recursive, found, error)) {
        error = "--dir: " + error;
        return false;
    }
    list.leftOut.insert(list.leftOut.end(), found.leftOut.begin(), found.leftOut.end());
    if (found.images.empty()) {
        error = "--dir: no image files in " + folder;
        if (found.foldersNotEntered > 0) {
            error += "; its sub-folders hold some: add --recursive to read them";
        }
        return false;
    }
    if (found.foldersNotEntered > 0) {
        // For example, a count of 2 gives "2 sub-folders holding images, which --recursive reads".
        list.leftOut.push_back(folder + ": " + std::to_string(found.foldersNotEntered) +
                               " sub-folder" + (found.foldersNotEntered == 1 ? "" : "s") +
                               " holding images, which --recursive reads");
    }
    list.images.insert(list.images.end(), found.images.begin(), found.images.end());
    return true;
}

} // namespace

bool gatherImages(const ImageSources& sources, ImageList& list, std::string& error) {
    list = ImageList();
    for (const std::string& file : sources.files) {
        std::error_code failed;
        // The error code is not examined: a path that cannot be checked counts as a file and is
        // kept, and its existence is not tested here.
        if (fs::is_directory(file, failed)) {
            error = file + " is a folder: give it with --dir " + file;
            return false;
        }
        list.images.push_back(file);
    }
    for (const std::string& folder : sources.folders) {
        if (!addFolder(folder, sources.recursive, list, error)) {
            return false;
        }
    }
    // The settings list is used only when the command line gave no images, and its entries are
    // taken as they are, with no folder check.
    if (list.images.empty() && sources.fromSettings) {
        list.images = *sources.fromSettings;
    }
    if (list.images.empty()) {
        // Set before the samples are listed, so it stays true even when that listing fails.
        list.usesSamples = true;
        FolderImages samples;
        // A samples folder that cannot be read and one that holds no images produce the same
        // message, which replaces listImageFolder's error.
        if (!listImageFolder(sources.samples, false, samples, error) || samples.images.empty()) {
            error = "no images given, and the sample textures are missing from " + sources.samples;
            return false;
        }
        list.images = samples.images;
    }
#if defined(_WIN32)
    // The host takes its images through "Open files", whose paths end where
    // the system's do.
    std::vector<std::string> kept;
    // Keeps the order of the images that pass.
    for (const std::string& image : list.images) {
        if (openFilesTakes(image)) {
            kept.push_back(image);
        } else {
            list.leftOut.push_back(image + ": a path of 260 characters or more, which the "
                                           "host's \"Open files\" does not take on Windows");
        }
    }
    // Fails only when every image was dropped; a partial loss is reported through leftOut alone.
    if (kept.empty()) {
        error = "every image is left out: their paths are 260 characters or longer, which the "
                "host's \"Open files\" does not take on Windows";
        return false;
    }
    list.images = kept;
#endif
    return true;
}
