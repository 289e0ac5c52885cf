#pragma once

// Identifiers of parameter blocks, their parameters and their rollouts.
typedef short BlockID;
typedef short ParamID;
typedef int MapID;
typedef int StringResID;
