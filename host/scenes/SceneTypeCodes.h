#pragma once

// The scene file's own codes for the types of parameters, fixed by the
// files written since the first release: they are the format's, not the
// host's numbers for the types, so that no stored file changes when those
// do. Never renumber them.
enum SceneTypeCode {
    kSceneFloat = 0,
    kSceneInt = 1,
    kSceneString = 2,
    kSceneFileName = 3,
    kSceneTexmap = 4,
    kSceneTexmapTable = 5,
};

// The code of a parameter type; -1 for a type scene files do not hold.
int SceneTypeCodeOf(int paramType);
// The parameter type of a code; -1 for a code no scene file holds.
int ParamTypeOfSceneCode(int code);
