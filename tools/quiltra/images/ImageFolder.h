#pragma once

#include <string>
#include <vector>

// The image files of a folder, as --dir takes them.
struct FolderImages {
    std::vector<std::string> images; // sorted as people sort names (namesInOrder)
    // Files a user may have meant as images that are left out, each with why:
    // links to nothing, images without an extension, folders that cannot be
    // read.
    std::vector<std::string> leftOut;
    // Sub-folders holding images, not entered without recursion.
    int foldersNotEntered = 0;
};

// Every image file of folder that is not hidden (its name does not start
// with a dot: among them the partial files of runs writing there), and with
// recursive those of its sub-folders that are not hidden either. False with
// error set when the folder itself cannot be read.
bool listImageFolder(const std::string& folder, bool recursive, FolderImages& found,
                     std::string& error);
