#pragma once

// What the plug-in needs beyond the SDK and the C++ of the hosts' compilers:
// 64-bit constants, per-thread storage, and a few compiler directives. The
// fixed-width integers are the Windows API's (UINT32, INT64, ...).
#include <windows.h>

// A 64-bit constant from its two 32-bit halves, the language having no
// 64-bit literals.
#define QUILTRA_UINT64(high, low) ((static_cast<UINT64>(high) << 32) | static_cast<UINT64>(low))

// Storage of which every thread has its own copy.
#if defined(_MSC_VER)
#define QUILTRA_THREAD_LOCAL __declspec(thread)
#else
#define QUILTRA_THREAD_LOCAL __thread
#endif

// A function the compiler must not expand where it is called; one that is
// rarely called, too; one it must always expand.
#if defined(_MSC_VER)
#define QUILTRA_NOINLINE __declspec(noinline)
#define QUILTRA_NOINLINE_COLD __declspec(noinline)
#define QUILTRA_ALWAYS_INLINE __forceinline
#else
#define QUILTRA_NOINLINE __attribute__((noinline))
#define QUILTRA_NOINLINE_COLD __attribute__((noinline, cold))
#define QUILTRA_ALWAYS_INLINE inline __attribute__((always_inline))
#endif

// Stops the build when condition, known to the compiler, is false; name
// says what failed.
#define QUILTRA_STATIC_ASSERT(condition, name) typedef char name[(condition) ? 1 : -1]
