/*
 * Maps the ids the page sends to files in a fixed list of folders, and back. The constructor
 * resolves every folder once and drops repeats. It puts the uploads folder last, so an id's number
 * is an index into that list. PathOf is the one gate: IdOf and Images build candidate ids and keep
 * only those that PathOf accepts.
 */
#include "tools/quiltra/serve/ServedFolders.h"

#include "tools/quiltra/images/ImageFolder.h"
#include "tools/quiltra/images/ImageNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder as the system resolves it; as given where it does not exist yet.
std::string realFolder(const std::string& folder) {
    std::error_code failed;
    // Links in the part of the path that exists are resolved; on error the absolute path is only
    // normalised lexically.
    const fs::path real = fs::weakly_canonical(fs::absolute(folder, failed), failed);
    return failed ? fs::absolute(folder).lexically_normal().string() : real.string();
}

} // namespace

ServedFolders::ServedFolders(const std::vector<std::string>& imageFolders,
                             const std::string& uploads) {
    for (const std::string& folder : imageFolders) {
        const std::string real = realFolder(folder);
        // Two spellings of one folder resolve alike and so share one number.
        if (std::find(folders.begin(), folders.end(), real) == folders.end()) {
            folders.push_back(real);
        }
    }
    // Added even when it equals an image folder, so that Uploads() can always take the last entry.
    folders.push_back(realFolder(uploads));
}

bool ServedFolders::IsPlainName(const std::string& name) {
    // The leading-dot test refuses ".", ".." and hidden files alike.
    if (name.empty() || name.size() > 255 || name.front() == '.') {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::optional<std::string> ServedFolders::PathOf(const std::string& id) const {
    const std::size_t slash = id.find('/');
    // The number takes one to three characters before the slash: "2/oak.png" passes, "/oak.png"
    // and "1234/x.png" do not.
    if (slash == std::string::npos || slash == 0 || slash > 3) {
        return std::nullopt;
    }
    const std::string number = id.substr(0, slash);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // At most three digits, so stoul cannot overflow here.
    const std::size_t index = std::stoul(number);
    const std::string name = id.substr(slash + 1);
    if (index >= folders.size() || !IsPlainName(name) || !isImageFileName(name)) {
        return std::nullopt;
    }
    const fs::path path = fs::path(folders[index]) / name;
    std::error_code failed;
    const fs::path real = fs::canonical(path, failed);
    // Folders are stored resolved, so comparing them with the resolved parent refuses a name that
    // is a link pointing outside its folder.
    if (failed || real.parent_path() != fs::path(folders[index]) ||
        !fs::is_regular_file(real, failed)) {
        return std::nullopt;
    }
    // Returns the path inside the folder, not the link target.
    return path.string();
}

std::optional<std::string> ServedFolders::IdOf(const std::string& path) const {
    std::error_code failed;
    const fs::path absolute = fs::absolute(path, failed).lexically_normal();
    // Only the folder is resolved, not the file, so a link in a served folder keeps its own name
    // in the id.
    const std::string folder = realFolder(absolute.parent_path().string());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i] == folder) {
            const std::string id = std::to_string(i) + "/" + absolute.filename().string();
            // If the uploads folder is also an image folder, the lower number is tried first and
            // wins.
            if (PathOf(id)) {
                return id;
            }
        }
    }
    return std::nullopt;
}

std::vector<ServedImage> ServedFolders::Images() const {
    std::vector<ServedImage> images;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        FolderImages found;
        std::string ignored; // a folder that cannot be read offers nothing
        if (!listImageFolder(folders[i], false, found, ignored)) {
            continue;
        }
        for (const std::string& file : found.images) {
            const std::string name = fs::path(file).filename().string();
            const std::string id = std::to_string(i) + "/" + name;
            if (PathOf(id)) {
                // Only the last folder, the uploads, marks its images as uploaded.
                images.push_back({id, name, file, i + 1 == folders.size()});
            }
        }
    }
    return images;
}
