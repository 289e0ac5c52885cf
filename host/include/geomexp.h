#pragma once

// Marks what the geometry library of the host exports to plug-ins. The substitute host
// builds its libraries as one, so every library's mark is the same.
#if defined(_WIN32)
#if defined(HOST_BUILDING_LIBRARY)
#define GEOMEXPORT __declspec(dllexport)
#else
#define GEOMEXPORT __declspec(dllimport)
#endif
#else
#define GEOMEXPORT __attribute__((visibility("default")))
#endif
