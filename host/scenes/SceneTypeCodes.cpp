/*
 * Translates between the host's parameter types and the scene format's fixed codes through one
 * table, searched row by row in either direction; the first matching row wins, and a value found
 * in neither column gives -1.
 */
#include "host/scenes/SceneTypeCodes.h"

#include "paramtype.h"

namespace {

struct Pair {
    SceneTypeCode code;
    int type;
};

constexpr Pair kPairs[] = {
    {kSceneFloat, TYPE_FLOAT},   {kSceneInt, TYPE_INT},
    {kSceneString, TYPE_STRING}, {kSceneFileName, TYPE_FILENAME},
    {kSceneTexmap, TYPE_TEXMAP}, {kSceneTexmapTable, TYPE_TEXMAP_TAB},
};

} // namespace

int SceneTypeCodeOf(int paramType) {
    for (const Pair& p : kPairs) {
        if (p.type == paramType) {
            return p.code;
        }
    }
    return -1;
}

int ParamTypeOfSceneCode(int code) {
    for (const Pair& p : kPairs) {
        if (p.code == code) {
            return p.type;
        }
    }
    return -1;
}
