// "Reload files": every bitmap texture in the table reads its file again.
#include "maxapi.h"
#include "stdmat.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

#include <algorithm>
#include <new>

void Quiltra::ReloadFiles() {
    const TimeValue t = GetCOREInterface()->GetTime();
    // The table itself, not the copy the last update made: a sub-map that
    // has left the table since is not touched.
    const int count = pblock ? pblock->Count(submaps) : 0;
    // The bitmaps reloaded so far, so that one in two entries reads its file
    // once; without room for the list each entry reloads its own.
    Texmap** reloaded = count > 0 ? new (std::nothrow) Texmap*[count] : NULL;
    int reloadedCount = 0;
    for (int i = 0; i < count; ++i) {
        Texmap* entry = NULL;
        Interval entryValid = FOREVER;
        pblock->GetValue(submaps, t, entry, entryValid, i);
        if (!entry || entry->ClassID() != Class_ID(BMTEX_CLASS_ID, 0)) {
            continue;
        }
        if (reloaded) {
            Texmap** const end = reloaded + reloadedCount;
            if (std::find(reloaded, end, entry) != end) {
                continue;
            }
            reloaded[reloadedCount++] = entry;
        }
        static_cast<BitmapTex*>(entry)->ReloadBitmapAndUpdate();
    }
    delete[] reloaded;
    Interval valid = FOREVER;
    Update(t, valid);
}
