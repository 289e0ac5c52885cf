#include "tools/quiltra/ImageOutputFile.h"

#include "tools/quiltra/ImageEncoder.h"
#include "tools/quiltra/ImageFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

bool isWritableImageName(const std::string& path) {
    const auto& known = writableImageExtensions();
    return std::find(known.begin(), known.end(), lowerCaseExtension(path)) != known.end();
}

bool writeImageWhole(const std::string& path, int width, int height,
                     const std::vector<float>& pixels, std::string& error) {
    const std::string extension = lowerCaseExtension(path);
    // The temporary keeps the extension, which tells the writer the format.
    const std::filesystem::path target(path);
    const std::filesystem::path temporary =
        target.parent_path() /
        ("." + target.stem().string() + ".partial-" + std::to_string(getpid()) + "." + extension);
    if (!encodeImage(temporary.string(), extension, width, height, pixels, error)) {
        error = path + ": " + error;
        std::remove(temporary.string().c_str());
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(temporary, target, failed);
    if (failed) {
        error = path + ": " + failed.message();
        std::remove(temporary.string().c_str());
        return false;
    }
    return true;
}
