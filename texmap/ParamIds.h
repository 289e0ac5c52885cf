#pragma once

#include "iparamb2.h"

// Parameter IDs of the block, named by the parameters' internal names. They
// are stored in every scene: never renumber them; a retired ID leaves a gap.
enum QuiltraParamId {
    submaps = 0,
    all_gamma = 1,
    all_hue = 2,
    all_sat = 3,
    rnd_gamma = 4,
    rnd_hue = 5,
    rnd_sat = 6,
    occ_gamma = 7,
    occ_hue = 8,
    occ_sat = 9,
    rnd_by = 10,
    seed = 11,
    blur = 12,
    filtering = 13
};

// The block's ID among the map's parameter blocks.
const BlockID kParamsBlockId = 0;

// The host's bitmap texture (class ID (BMTEX_CLASS_ID, 0)): the parameters
// of its block 0 that the map sets.
const ParamID kBitmapFilteringParam = 8; // 0 pyramidal, 1 summed area, 2 none
const ParamID kBitmapFileNameParam = 16;
