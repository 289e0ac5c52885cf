#pragma once

#include "coreexp.h"
#include "maxheap.h"
#include "maxtypes.h"

#include <windows.h>

// The host's core interface.
class CoreExport Interface : public MaxHeapOperators {
  public:
    virtual ~Interface() {}

    // The time slider's position.
    virtual TimeValue GetTime() = 0;
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE) = 0;

    // A new object of the registered class, not referenced by anything;
    // null for an unknown class or when it cannot be made.
    virtual void* CreateInstance(SClass_ID superID, Class_ID classID) = 0;
};

CoreExport Interface* GetCOREInterface();

// The time line shows 30 frames a second.
inline int GetTicksPerFrame() {
    return TIME_TICKSPERSEC / 30;
}
