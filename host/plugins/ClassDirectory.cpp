/*
 * Keeps the list of known class descriptors and finds a class by its super class ID together with
 * its class ID.
 */
#include "host/plugins/ClassDirectory.h"

#include "host/bitmaps/BitmapTexture.h"
#include "host/maps/StandardUVGen.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<ClassDesc*>& registry() {
    // Built on first use with the host's bitmap texture and coordinate generator first, so they
    // are present before any plug-in registers, and FindClassDesc returns them ahead of any later
    // class with the same IDs.
    static std::vector<ClassDesc*> classes{GetBitmapTexDesc(), GetStdUVGenDesc()};
    return classes;
}

} // namespace

void RegisterClassDesc(ClassDesc* cd) {
    std::vector<ClassDesc*>& classes = registry();
    // Null and already-listed descriptors are ignored, so each class appears once.
    if (cd && std::find(classes.begin(), classes.end(), cd) == classes.end()) {
        classes.push_back(cd);
    }
}

void UnregisterClassDesc(ClassDesc* cd) {
    std::vector<ClassDesc*>& classes = registry();
    classes.erase(std::remove(classes.begin(), classes.end(), cd), classes.end());
}

ClassDesc* FindClassDesc(SClass_ID superID, Class_ID classID) {
    for (ClassDesc* cd : registry()) {
        if (cd->SuperClassID() == superID && cd->ClassID() == classID) {
            return cd;
        }
    }
    return nullptr;
}
