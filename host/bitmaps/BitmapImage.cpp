// What every way of reading images shares: file types, opening and waiting.
#include "host/bitmaps/BitmapImage.h"

#include "host/bitmaps/BitmapWarnings.h"
#include "host/bitmaps/LoadedImage.h"

#include <algorithm>
#include <cctype>

BitmapImage::BitmapImage() = default;
BitmapImage::~BitmapImage() = default;

bool BitmapImage::ReadsFileType(const std::string& path) {
    const std::string::size_type dot = path.find_last_of("./\\");
    if (dot == std::string::npos || path[dot] != '.' || dot + 1 == path.size()) {
        return false;
    }
    std::string extension = path.substr(dot + 1);
    // Lowered so that, say, PHOTO.JPG and photo.jpg are judged alike.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ReadsExtension(extension);
}

void BitmapImage::open(const std::string& name, FileColorSpace fileSpace, bool fresh) {
    file = name;
    space = fileSpace;
    // A newly opened file may warn once again about a failing lookup.
    told = false;
    // An empty name leaves no image, so Readable is false and lookups give transparent black.
    loaded = name.empty() ? nullptr : LoadedImage::Of(name, fileSpace, fresh);
}

void BitmapImage::Open(const std::string& name, FileColorSpace fileSpace) {
    open(name, fileSpace, false);
}

void BitmapImage::Reload(const std::string& name, FileColorSpace fileSpace) {
    if (!name.empty()) {
        ForgetUnreadableBitmap(name);
    }
    // Passes fresh, unlike Open, so the file is read again even when it is unchanged.
    open(name, fileSpace, true);
}

bool BitmapImage::Readable() const {
    // A null loaded, which an empty name leaves, counts as unreadable.
    return loaded && loaded->Data();
}
