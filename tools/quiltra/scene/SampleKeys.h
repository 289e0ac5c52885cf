#pragma once

#include "shading/ShadingFields.h"

#include <optional>
#include <string>
#include <vector>

// What a sample's key is taken from, by the names the tool gives the map's
// "randomize by" choices: material, object, face.
const char* keyName(RandomizeBy key);
std::optional<RandomizeBy> keyNamed(const std::string& name);
// Every name, in the order of the choices (the parameter's values 0, 1, 2).
const std::vector<std::string>& keyNames();
