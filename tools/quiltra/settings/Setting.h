#pragma once

#include "tools/quiltra/settings/ValueRule.h"

#include <string>
#include <vector>

// One setting of a picture, as flags and settings files share it: the flag
// is "--" and its name, the file's entry its name (under "parameters" for
// the map's), and its help, its errors and its default follow from it.
struct Setting {
    std::string name;
    std::string help;
    ValueRule rule;
    // The value when it is not set, as the user would write it; empty where
    // it follows from other settings, as defaultTold then tells.
    std::string defaultText;
    std::string defaultTold;
    // A parameter of the map's block rather than of the picture around it.
    bool isMapParameter = false;
};

// The setting of that name among settings; null for none.
const Setting* findSetting(const std::vector<Setting>& settings, const std::string& name);
