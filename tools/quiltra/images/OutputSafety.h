#pragma once

#include <string>
#include <vector>

// What keeps a run from losing a file: checked before any work is done.

// Whether the two paths name the same file, existing or not.
bool isSameFile(const std::string& a, const std::string& b);

// The first of files that is the same file as output; empty for none.
std::string inputNamed(const std::string& output, const std::vector<std::string>& files);

// The first of folders that output would be written into, where the next
// run reading the folders would read it too: output's own folder, or with
// recursive any folder above it. Empty for none.
std::string folderReadInto(const std::string& output, const std::vector<std::string>& folders,
                           bool recursive);

// Whether a file can be made in output's folder, by making one there (the
// partial file the output will be written to first) and removing it again;
// false with error naming the folder and the system's reason.
bool folderTakesFiles(const std::string& output, std::string& error);

// Whether a picture may be written to output: a file name of a format the
// tool writes, not one of images, not into one of the folders images are
// read from (folderReadInto), in a folder that takes files. False with
// error saying why, for the flag -o.
bool pictureOutputIsSafe(const std::string& output, const std::vector<std::string>& images,
                         const std::vector<std::string>& folders, bool recursive,
                         std::string& error);
