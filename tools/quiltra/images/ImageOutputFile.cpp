/*
 * Decides which output names the tool writes and writes images whole. The format comes from the
 * name's lower-case extension, checked against writableImageExtensions. The two message helpers
 * build their text from the same list, so they agree with isWritableImageName. writeImageWhole
 * encodes into the partial file beside the target, which PartialFile guards against interrupts,
 * and only then renames it over the target. On any failure it removes the partial file and leaves
 * the target untouched.
 */
#include "tools/quiltra/images/ImageOutputFile.h"

#include "tools/quiltra/images/ImageEncoder.h"
#include "tools/quiltra/images/ImageNames.h"
#include "tools/quiltra/images/PartialFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

bool isWritableImageName(const std::string& path) {
    const auto& known = writableImageExtensions();
    return std::find(known.begin(), known.end(), lowerCaseExtension(path)) != known.end();
}

bool keepsAlpha(const std::string& path) {
    return isWritableImageName(path) && formatKeepsAlpha(lowerCaseExtension(path));
}

std::string alphaFormatsText() {
    std::vector<std::string> kept;
    for (const std::string& extension : writableImageExtensions()) {
        if (formatKeepsAlpha(extension)) {
            kept.push_back("." + extension);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Separators are comma, then " or " before the last: kept .a, .b, .c gives ".a, .b or .c",
        // a single one gives ".a", and none gives an empty text.
        text += (i == 0 ? "" : i + 1 == kept.size() ? " or " : ", ") + kept[i];
    }
    return text;
}

std::string writableImageRule(const std::string& path) {
    std::string known;
    for (const std::string& extension : writableImageExtensions()) {
        known += (known.empty() ? "." : ", .") + extension;
    }
    return "the file name must end in one of " + known + ", got \"" + path + "\"";
}

bool writeImageWhole(const std::string& path, int width, int height,
                     const std::vector<float>& pixels, std::string& error, int channels) {
    const std::string extension = lowerCaseExtension(path);
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = partialFileName(path);
    // Lives to the end of the function, so an interrupt during encoding or during the rename
    // removes the partial file.
    const PartialFile removedOnInterrupt(temporary.string());
    if (!encodeImage(temporary.string(), extension, width, height, channels, pixels, error)) {
        // The library's messages name the file it writes, the partial one;
        // the user knows the output.
        const std::string partial = temporary.string();
        // The search resumes path.size() past the replacement, so it continues after the inserted
        // output name instead of matching inside it.
        for (std::size_t at = error.find(partial); at != std::string::npos;
             at = error.find(partial, at + path.size())) {
            error.replace(at, partial.size(), path);
        }
        error = path + ": " + error;
        std::remove(temporary.string().c_str());
        return false;
    }
    std::error_code failed;
    // Only a completely encoded file takes the target's name; std::filesystem::rename replaces a
    // target that already exists.
    std::filesystem::rename(temporary, target, failed);
    if (failed) {
        error = path + ": " + failed.message();
        std::remove(temporary.string().c_str());
        return false;
    }
    return true;
}
