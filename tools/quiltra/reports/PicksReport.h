#pragma once

#include "tools/quiltra/plugin/KeyChoice.h"

#include <string>
#include <vector>

struct SceneTile;

// One row of the picks report: a key's choice, with the tile it is the key
// of where the report is of a scene's tiles.
struct PicksRow {
    const SceneTile* tile = nullptr;
    KeyChoice choice;
};

// The report as a tab-separated table with a header line: for tiles row,
// column, object, face and material, then for every row key, pick, file,
// gamma, hue and saturation. Numbers in their shortest exact text; tabs and
// line ends in file names written \t, \n and \r.
std::string picksTable(const std::vector<PicksRow>& rows, bool tiles);
// The same as a JSON array of objects, one per row.
std::string picksJson(const std::vector<PicksRow>& rows, bool tiles);
