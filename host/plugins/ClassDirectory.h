#pragma once

#include "coreexp.h"
#include "plugapi.h"

// The classes the host knows: its own and those of the plug-ins it loaded.
// Objects are made and scene files are read through it.
CoreExport void RegisterClassDesc(ClassDesc* cd);
CoreExport void UnregisterClassDesc(ClassDesc* cd);
CoreExport ClassDesc* FindClassDesc(SClass_ID superID, Class_ID classID);
