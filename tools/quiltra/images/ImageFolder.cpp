/*
 * Lists a folder's image files, optionally descending into sub-folders, and records a reason for
 * each file a user may have meant but that was left out. listImageFolder first checks that the
 * folder opens, resets the result, walks it with listInto, and finally sorts every name with
 * namesInOrder. Without recursion, sub-folders are not listed; they are only counted, through
 * holdsImages, when they hold an image at any depth.
 */
#include "tools/quiltra/images/ImageFolder.h"

#include "tools/quiltra/images/ImageNames.h"
#include "tools/quiltra/images/ImageReader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A prefix test on the file name: ".part.png" is hidden, while "a.png" is not.
bool isHidden(const fs::path& path) {
    return path.filename().string().rfind('.', 0) == 0;
}

// Whether the folder holds an image file, at any depth.
bool holdsImages(const fs::path& folder) {
    std::error_code failed;
    // The walk stops at the first error and then reports no images, so an unreadable sub-tree is
    // simply not counted.
    for (fs::recursive_directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && isImageFileName(entry->path().string())) {
            return true;
        }
    }
    return false;
}

void listInto(const fs::path& folder, bool recursive, FolderImages& found) {
    std::error_code failed;
    // A sub-folder that cannot be read is noted in leftOut instead of failing the whole listing.
    // The top folder's own failure is caught earlier, in listImageFolder.
    fs::directory_iterator entries(folder, failed);
    if (failed) {
        found.leftOut.push_back(folder.string() + ": the folder cannot be read (" +
                                failed.message() + ")");
        return;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        if (isHidden(path)) {
            continue;
        }
        std::error_code ignored;
        const bool image = isImageFileName(path.string());
        if (entry.is_directory(ignored)) {
            // is_directory follows links, so a link to a folder arrives here. With recursion it is
            // skipped and reported; without recursion it is only counted like any other folder.
            if (recursive && entry.is_symlink(ignored)) {
                // A link may lead back up the tree.
                found.leftOut.push_back(path.string() + ": a link to a folder, not entered");
            } else if (recursive) {
                listInto(path, recursive, found);
            } else if (holdsImages(path)) {
                ++found.foldersNotEntered;
            }
        } else if (entry.is_regular_file(ignored)) {
            if (image) {
                found.images.push_back(path.string());
            } else if (lowerCaseExtension(path.string()).empty() && readImageShape(path.string())) {
                found.leftOut.push_back(path.string() +
                                        ": an image without an extension, by which the host "
                                        "knows an image: rename it with its format's (.jpg, "
                                        ".png, ...)");
            }
        } else if (entry.is_symlink(ignored) && image) {
            std::error_code unread;
            const fs::path target = fs::read_symlink(path, unread);
            found.leftOut.push_back(path.string() + ": a link to nothing (" + target.string() +
                                    ")");
        }
    }
}

} // namespace

bool listImageFolder(const std::string& folder, bool recursive, FolderImages& found,
                     std::string& error) {
    std::error_code failed;
    fs::directory_iterator entries(folder, failed);
    if (failed) {
        error = folder + ": " + failed.message();
        return false;
    }
    // Reset only once the folder has opened, so on failure found is left as the caller passed it.
    found = FolderImages();
    listInto(folder, recursive, found);
    // Sorted once, after the whole walk, so the files of sub-folders fall into one ordering with
    // the top folder's.
    std::sort(found.images.begin(), found.images.end(), namesInOrder);
    return true;
}
