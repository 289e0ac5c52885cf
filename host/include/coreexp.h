#pragma once

// Marks what the core library of the host exports to plug-ins. The substitute host
// builds its libraries as one, so every library's mark is the same.
#if defined(_WIN32)
#if defined(HOST_BUILDING_LIBRARY)
#define CoreExport __declspec(dllexport)
#else
#define CoreExport __declspec(dllimport)
#endif
#else
#define CoreExport __attribute__((visibility("default")))
#endif
