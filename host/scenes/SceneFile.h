#pragma once

#include "coreexp.h"
#include "ref.h"

#include <string>
#include <vector>

// Scene files: one object with everything it references, as JSON with a
// format version. The host writes every object's class, its own data and its
// references as NumRefs and GetReference report them.

constexpr int kSceneFormatVersion = 1;

// Writes the file whole or not at all. False with error set on failure.
CoreExport bool SaveScene(const std::string& path, ReferenceTarget* root, std::string& error);

// Reads a file back as the host loads a scene: every object created by its
// class descriptor with loading set, its data read, its references restored;
// the caller updates the root before evaluating it. Null with error set for a
// file that is missing, truncated, damaged or of another version, and then
// nothing of the file is left behind.
//
// What the objects had to change while reading (values brought into their
// ranges) goes, one line each naming the object, into warnings, or without
// warnings to the standard error with the file's name.
CoreExport ReferenceTarget* LoadScene(const std::string& path, std::string& error,
                                      std::vector<std::string>* warnings = nullptr);
