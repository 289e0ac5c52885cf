#pragma once

// Marks what the utility library of the host exports to plug-ins. The substitute host
// builds its libraries as one, so every library's mark is the same.
#if defined(_WIN32)
#if defined(HOST_BUILDING_LIBRARY)
#define UtilExport __declspec(dllexport)
#else
#define UtilExport __declspec(dllimport)
#endif
#else
#define UtilExport __attribute__((visibility("default")))
#endif
