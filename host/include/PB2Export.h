#pragma once

// Marks what the parameter block library of the host exports to plug-ins. The substitute host
// builds its libraries as one, so every library's mark is the same.
#if defined(_WIN32)
#if defined(HOST_BUILDING_LIBRARY)
#define PB2Export __declspec(dllexport)
#else
#define PB2Export __declspec(dllimport)
#endif
#else
#define PB2Export __attribute__((visibility("default")))
#endif
