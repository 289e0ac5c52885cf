#pragma once

#include "plugapi.h"

// The version word the host reads from LibVersion: the SDK's own, of the
// release the library is built against.
const ULONG kLibraryVersion = VERSION_3DSMAX;
