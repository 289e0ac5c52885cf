#pragma once

#include <string>

// Image files by their names.

// The file name's extension without its dot, in lower case; empty for none.
std::string lowerCaseExtension(const std::string& path);

// Whether the file's extension is one the host's bitmap textures read.
bool isImageFileName(const std::string& path);

// Whether a comes before b as people sort names: letters regardless of case,
// numbers by their value ("tile 2" before "tile 10"), a folder's own files
// before those of its sub-folders; names that differ only in case by their
// bytes, so that the order is the same on every run.
bool namesInOrder(const std::string& a, const std::string& b);

// Whether the host's "Open files" takes a file of this path: on Windows, the
// system's paths end before 260 characters, and so does the file dialog's.
bool openFilesTakes(const std::string& path);
