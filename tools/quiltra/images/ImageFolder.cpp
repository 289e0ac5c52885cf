#include "tools/quiltra/images/ImageFolder.h"

#include "host/BitmapImage.h"
#include "tools/quiltra/plugin/ToolFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

std::string lowerCaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isImageFileName(const std::string& path) {
    return BitmapImage::ReadsFileType(path);
}

bool imageFilesIn(const std::string& folder, std::vector<std::string>& files, std::string& error) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(folder, failed);
    if (failed) {
        error = folder + ": " + failed.message();
        return false;
    }
    for (const auto& entry : entries) {
        std::error_code ignored;
        // Hidden files are no one's textures: among them the partial files
        // of runs writing into this folder.
        const bool hidden = entry.path().filename().string().rfind('.', 0) == 0;
        if (!hidden && entry.is_regular_file(ignored) && isImageFileName(entry.path().string())) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

std::string sampleTexturesFolder() {
    return besideOrInstalled("samples", QUILTRA_INSTALLED_SAMPLES);
}
