#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the images of a picture's map come from: files given one by one
// and folders (--dir), or else a settings file's list, or else the images of
// a folder of samples.
struct ImageSources {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    bool recursive = false;
    std::optional<std::vector<std::string>> fromSettings;
    std::string samples;
};

struct ImageList {
    std::vector<std::string> images;
    bool usesSamples = false;
    // One line for each file left out, saying why.
    std::vector<std::string> leftOut;
};

// The images, in order: the files, then each folder's. False with error for
// a file that is a folder, a folder that cannot be read or holds no images,
// or when every image is left out.
bool gatherImages(const ImageSources& sources, ImageList& list, std::string& error);
