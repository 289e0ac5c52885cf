#pragma once

#include <string>

// The file name in the tool's own folder, where the build puts the plug-in
// and the sample textures; the name alone when the tool cannot tell where
// it runs from.
std::string besideTheTool(const std::string& name);

// A file the build puts beside the tool and the install at installed, a
// path relative to the tool's folder: whichever exists, the first if both do.
std::string besideOrInstalled(const std::string& beside, const std::string& installed);

// The folder of the project's sample textures, beside the tool.
std::string sampleTexturesFolder();
