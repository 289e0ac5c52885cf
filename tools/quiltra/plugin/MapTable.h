#pragma once

#include "maxapi.h"

#include <functional>
#include <string>
#include <vector>

class Texmap;

// Fills the map's table with one bitmap texture per file, as a user does.
// Files of one folder go through the rollout's "Open files", with the host's
// file dialog answered for the user; files from several folders, files whose
// paths "Open files" would not take (openFilesTakes) and every file where
// the dialog is the system's (Windows), which waits for a real user, are
// appended to the table one by one, as a script would.
void fillTable(Texmap& map, const std::vector<std::string>& files, TimeValue t);

// The file of each entry of the map's table, in order: empty for an empty
// entry or one that is not a bitmap texture.
std::vector<std::string> tableFiles(Texmap& map, TimeValue t);

// Says the file of each bitmap entry for which isLinear holds to be linear,
// as a user sets it on the bitmap: the host brings it into sRGB encoding.
void sayFilesAreLinear(Texmap& map, TimeValue t,
                       const std::function<bool(const std::string&)>& isLinear);
