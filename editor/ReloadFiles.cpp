// "Reload files": every bitmap texture in the table reads its file again.
#include "maxapi.h"
#include "stdmat.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

void Quiltra::ReloadFiles() {
    const TimeValue t = GetCOREInterface()->GetTime();
    // The table itself, not the copy the last update made: a sub-map that
    // has left the table since is not touched.
    const int count = pblock ? pblock->Count(submaps) : 0;
    for (int i = 0; i < count; ++i) {
        Texmap* entry = NULL;
        Interval entryValid = FOREVER;
        pblock->GetValue(submaps, t, entry, entryValid, i);
        if (entry && entry->ClassID() == Class_ID(BMTEX_CLASS_ID, 0)) {
            static_cast<BitmapTex*>(entry)->ReloadBitmapAndUpdate();
        }
    }
    Interval valid = FOREVER;
    Update(t, valid);
}
