/*
 * Keeps the animate mode in one file-wide flag, off at start.
 */
#include "host/maps/Animate.h"

namespace {
BOOL animateMode = FALSE;
}

void AnimateOn() {
    animateMode = TRUE;
}
void AnimateOff() {
    animateMode = FALSE;
}
BOOL Animating() {
    return animateMode;
}
