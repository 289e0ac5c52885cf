/*
 * Checks an output path before a run writes it. isSameFile compares by file identity when both
 * files exist, and by resolved path otherwise. inputNamed and folderReadInto use this to keep the
 * output off an input and out of a folder a later run reads. folderTakesFiles proves the folder
 * writable by creating and removing the very partial file the write will use. pictureOutputIsSafe
 * runs the checks in that order, cheapest first and the one that touches the disk last, and
 * prefixes each error with "-o: ".
 */
#include "tools/quiltra/images/OutputSafety.h"

#include "tools/quiltra/images/ImageOutputFile.h"
#include "tools/quiltra/images/PartialFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The path with links and dots resolved as far as it exists.
fs::path resolved(const std::string& path) {
    // Falls back to the path as given if it cannot be made absolute, and to lexical normalisation
    // if canonicalising fails, so a comparable path comes back in every case.
    std::error_code failed;
    fs::path absolute = fs::absolute(path, failed);
    if (failed) {
        absolute = path;
    }
    const fs::path canonical = fs::weakly_canonical(absolute, failed);
    return failed ? absolute.lexically_normal() : canonical;
}

} // namespace

bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code failed;
    // equivalent needs both files to exist. Otherwise the resolved paths are compared, so an
    // output not yet written still matches an input spelled differently.
    if (fs::exists(a, failed) && fs::exists(b, failed)) {
        return fs::equivalent(a, b, failed);
    }
    return resolved(a) == resolved(b);
}

std::string inputNamed(const std::string& output, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (isSameFile(output, file)) {
            return file;
        }
    }
    return std::string();
}

std::string folderReadInto(const std::string& output, const std::vector<std::string>& folders,
                           bool recursive) {
    // Compares output's folder, not output itself. For output /a/b/out.png and folder /a, with
    // recursive the relative path is "b", so /a is returned; without recursive only /a/b matches.
    const fs::path outputFolder = resolved(output).parent_path();
    for (const std::string& folder : folders) {
        const fs::path read = resolved(folder);
        if (outputFolder == read) {
            return folder;
        }
        if (recursive) {
            // Within read: the relative path climbs out of it nowhere.
            const fs::path inside = outputFolder.lexically_relative(read);
            // An empty result means the paths cannot be related lexically, as with different
            // roots.
            if (!inside.empty() && *inside.begin() != "..") {
                return folder;
            }
        }
    }
    return std::string();
}

bool folderTakesFiles(const std::string& output, std::string& error) {
    std::error_code failed;
    const fs::path target = fs::absolute(output, failed);
    const fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, failed)) {
        error = "no such folder: " + folder.string();
        return false;
    }
    if (fs::is_directory(target, failed)) {
        error = output + " is a folder";
        return false;
    }
    const std::string probe = partialFileName(target.string());
    const PartialFile removedOnInterrupt(probe);
    // Cleared so that a failed fopen that sets no errno is reported as refused, not with an older
    // reason.
    errno = 0;
    std::FILE* made = std::fopen(probe.c_str(), "wb");
    if (!made) {
        error = "cannot write in " + folder.string() + ": " +
                (errno ? std::strerror(errno) : "the system refused");
        return false;
    }
    std::fclose(made);
    // Removed at once; PartialFile only covers an interrupt between creating the probe and this
    // removal.
    std::remove(probe.c_str());
    return true;
}

bool pictureOutputIsSafe(const std::string& output, const std::vector<std::string>& images,
                         const std::vector<std::string>& folders, bool recursive,
                         std::string& error) {
    if (!isWritableImageName(output)) {
        error = "-o: " + writableImageRule(output);
        return false;
    }
    if (const std::string input = inputNamed(output, images); !input.empty()) {
        error =
            "-o: " + output + " is one of the images read (" + input + "); choose another output";
        return false;
    }
    if (const std::string folder = folderReadInto(output, folders, recursive); !folder.empty()) {
        error = "-o: " + output + " would be written into " + folder +
                ", whose images are read (--dir): the next run would read it as a texture; "
                "write it elsewhere";
        return false;
    }
    if (!folderTakesFiles(output, error)) {
        error = "-o: " + error;
        return false;
    }
    return true;
}
