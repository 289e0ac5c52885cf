#pragma once

#include <string>
#include <vector>

// What keeps a run from losing a file: checked before any work is done.

// Whether the two paths name the same file, existing or not.
bool isSameFile(const std::string& a, const std::string& b);

// The first of files that is the same file as output; empty for none.
std::string inputNamed(const std::string& output, const std::vector<std::string>& files);

// Whether a file can be made in output's folder, by making one there (the
// partial file the output will be written to first) and removing it again;
// false with error naming the folder and the system's reason.
bool folderTakesFiles(const std::string& output, std::string& error);
