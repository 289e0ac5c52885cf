#pragma once

// Whether a library asked, through DisableThreadLibraryCalls, to get no
// thread attach and detach notices; where the system has none, the host's
// loader keeps that record.
#include "coreexp.h"

#include <windows.h>

#if !defined(_WIN32)
CoreExport BOOL ThreadLibraryCallsDisabled(HINSTANCE module);
#endif
