/*
 * Loads the page's files into memory once and looks each up by its bare file name, with a media
 * type chosen from the extension.
 */
#include "tools/quiltra/serve/PageFiles.h"

#include "tools/quiltra/images/ImageNames.h"
#include "tools/quiltra/plugin/ToolFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Chosen by lower-cased extension; anything not listed goes out as application/octet-stream.
std::string mediaType(const std::string& name) {
    const std::string extension = lowerCaseExtension(name);
    if (extension == "html") {
        return "text/html; charset=utf-8";
    }
    if (extension == "css") {
        return "text/css; charset=utf-8";
    }
    if (extension == "js") {
        return "text/javascript; charset=utf-8";
    }
    if (extension == "png") {
        return "image/png";
    }
    if (extension == "bmp") {
        return "image/bmp";
    }
    return "application/octet-stream";
}

} // namespace

std::string PageFiles::Folder() {
    return besideOrInstalled("page", QUILTRA_INSTALLED_PAGE);
}

bool PageFiles::Read(const std::string& folder, std::string& error) {
    std::error_code failed;
    // Only the folder's own regular files are read; subfolders are skipped, so no served name
    // holds a path.
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string name = entry.path().filename().string();
        File file{
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            mediaType(name)};
        // Reading to the end sets eof, which is expected; a stream neither good nor at eof, such
        // as one that never opened, counts as a read error.
        if (!in.good() && !in.eof()) {
            error = "cannot read " + entry.path().string();
            return false;
        }
        files.emplace(name, std::move(file));
    }
    // A listing error ends the loop early; files read before it stay in the map although Read
    // reports failure.
    if (failed || !Find("index.html")) {
        error = "the editor's page is missing from " + folder +
                (failed ? ": " + failed.message() : std::string());
        return false;
    }
    return true;
}

const PageFiles::File* PageFiles::Find(const std::string& name) const {
    // An exact, case-sensitive match on the file name.
    const auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}
