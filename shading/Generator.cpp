/*
 * Holds each thread's generator state on non-Windows builds, where the runtime's sequence is
 * reproduced.
 */
#include "shading/Generator.h"

#if !defined(_WIN32)
QUILTRA_THREAD_LOCAL UINT32 generatorState = 1;
#endif
