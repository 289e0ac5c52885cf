/*
 * Decides by a path's extension whether the image library reads its type.
 */
#include "host/bitmaps/BitmapImage.h"

#include <algorithm>
#include <cctype>

bool BitmapImage::ReadsFileType(const std::string& path) {
    const std::string::size_type dot = path.find_last_of("./\\");
    // The search includes slashes, so a dot inside a directory name, as in "a.b/c", gives no
    // extension, and neither does a trailing dot.
    if (dot == std::string::npos || path[dot] != '.' || dot + 1 == path.size()) {
        return false;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ReadsExtension(extension);
}
