#pragma once

#include "coreexp.h"

#include <windows.h>

// The host's animate mode: while it is on, changes to animatable values
// become keys at the current time.
CoreExport void AnimateOn();
CoreExport void AnimateOff();
CoreExport BOOL Animating();
